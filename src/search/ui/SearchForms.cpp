/*
 * Turns what the search dialogs take in into criteria, or into nothing when the input is refused.
 * For words, StartWordDialog chooses the opening text and AcceptWordSearch checks and remembers
 * it, through the history it is given and gLastKeyword. The name histories likewise outlast the
 * dialogs that use them.
 */
#include "search/ui/SearchForms.h"

#include "entries/parse/PriorityParser.h"
#include "platform/CodePage.h"
#include "search/words/WordSearch.h"
#include "storage/FileTable.h"
#include "storage/Messages.h"
#include "storage/Text.h"
#include "storage/storfmgr/Database.h"

#include <algorithm>
#include <array>

namespace qv {
namespace {

std::string_view Cut(std::string_view text, std::size_t length)
{
    return text.substr(0, std::min(text.size(), length));
}

}  // namespace

bool IsQueueStoreLarge(const TDatabase& database)
{
    const auto size = gFileTable.Size(database.StoreFile(Store::Queue));
    // A store whose size cannot be had counts as not large, as does one of exactly 524,288 bytes.
    return size && *size > kLargeQueueStore;
}

WordDialogStart StartWordDialog(const std::optional<WordCriterion>& present, const TSearchHistory& history)
{
    const std::string_view keyword = present ? std::string_view(present->keyword) : gLastKeyword;
    WordDialogStart start;
    start.text = Cut(keyword.empty() ? history.Get(0) : keyword, WordCriterion::kMaxKeywordLength);
    start.wholeWord = present && !present->partialWords;
    start.canClear = present.has_value();
    return start;
}

std::optional<WordCriterion> AcceptWordSearch(std::string_view text, bool wholeWord, TSearchHistory& history)
{
    WordCriterion words{.keyword = std::string(Cut(text, WordCriterion::kMaxKeywordLength)),
                        .partialWords = !wholeWord};
    // Comes before the parse and returns a criterion with no keyword, because nothing would mean
    // that the text was refused.
    if (words.keyword.empty())
        return words;

    const auto compiled = TWordSearch::Parse(words, ParseMessages::Show);
    if (!compiled)
        return std::nullopt;
    if (words.partialWords && compiled->HasSingleCharacterWord() &&
        !ShowMessageRes(StringId::SingleCharacterWholeWords, Severity::Notice, kProgramCaption,
                        Buttons::OkCancel))
        return std::nullopt;

    // Reached only after both checks, so a refused text leaves no trace.
    history.Add(words.keyword);
    gLastKeyword = words.keyword;
    return words;
}

std::optional<PriorityRange> ReadPriorityRange(std::string_view from, std::string_view to)
{
    std::string lower = AnsiLower(Trim(from, " \t"));
    std::string upper = AnsiLower(Trim(to, " \t"));
    // "hi" is filled in only when To was typed; with both fields empty, the empty From goes to
    // ParsePriority as it is.
    if (upper.empty())
        upper = "no";
    else if (lower.empty())
        lower = "hi";

    auto first = ParsePriority(lower);
    auto second = ParsePriority(upper);
    if (!first || !second)
        return std::nullopt;
    // The swap must come before the widening, so that the nine are added to the larger bound: 20
    // and 10 become 10 and 20, then 10 to 29.
    if (*first > *second)
        std::swap(first, second);
    // A letter alone stands for itself and its nine digits.
    if (*second >= 10 && *second <= 90 && *second % 10 == 0)
        *second += 9;
    return PriorityRange{.lower = first, .upper = second};
}

std::optional<TypeMask> ChosenTypes(TypeMask checked, bool offerMessages)
{
    TypeMask chosen = 0;
    std::size_t boxes = 0;
    std::size_t offered = 0;
    for (const EntryType type : kTypeBoxes) {
        // Skipped before it is counted, so a message bit that was not offered neither enters the
        // mask nor spoils a full row.
        if (type == EntryType::Message && !offerMessages)
            continue;
        ++offered;
        if (checked & MaskOf(type)) {
            chosen |= MaskOf(type);
            ++boxes;
        }
    }
    if (boxes == 0)
        return std::nullopt;
    // With messages not offered, four boxes of four give kAllTypes; with them offered, the same
    // four give just their own bits.
    return boxes == offered ? kAllTypes : chosen;
}

void TFindNameHistory::Add(std::string_view text)
{
    // Either branch makes room before the insert. From a, b, c, d, adding c gives c, a, b, d, and
    // adding e gives e, a, b, c. The text must not lie in texts_ itself, as it is copied only
    // after the erase.
    if (const auto found = std::ranges::find(texts_, text); found != texts_.end())
        texts_.erase(found);
    else if (texts_.size() == kSize)
        texts_.pop_back();
    texts_.insert(texts_.begin(), std::string(text));
}

TFindNameHistory& FindNameHistory(FindNameKind kind)
{
    // Made on the first call and kept until the program ends, so the reference returned stays
    // good. The enumerators start at 6 and have a gap, hence the switch instead of an index.
    static std::array<TFindNameHistory, 3> histories;
    switch (kind) {
    case FindNameKind::Name:
        break;
    case FindNameKind::Organization:
        return histories[1];
    case FindNameKind::ZipCode:
        return histories[2];
    }
    return histories[0];
}

}  // namespace qv
