/*
 * Passes a word to the showWord hook, tested afresh at each call, or prints it as UTF-8.
 */
#include "widgets/StatusWord.h"

#include <cstdio>

namespace qv {

void ShowStatusWord(const QString& word)
{
    if (gStatusHooks.showWord)
        gStatusHooks.showWord(word);
    else
        std::fprintf(stderr, "Quorvane: %s\n", word.toUtf8().constData());
}

}  // namespace qv
