/*
 * Keeps one plain pointer that is not deleted here; ownership stays outside.
 */
#include "editing/ui/editor/EditorDialogs.h"

namespace qv {

namespace {
TEditorDialogs* gEditorDialogs = nullptr;
}

void SetEditorDialogs(TEditorDialogs* dialogs)
{
    gEditorDialogs = dialogs;
}

TEditorDialogs* EditorDialogs()
{
    return gEditorDialogs;
}

}  // namespace qv
