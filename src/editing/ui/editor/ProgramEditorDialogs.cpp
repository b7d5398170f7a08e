/*
 * Connects the editor's commands to the actual dialogs, each made on the stack for one call and
 * gone when it returns. Results come back as return values, except for Find Text and Replace,
 * which work on the editor directly.
 */
#include "editing/ui/editor/ProgramEditorDialogs.h"

#include "editing/ui/dialer/PhoneDialerDialog.h"
#include "editing/ui/editor/FindReplaceDialogs.h"
#include "editing/ui/editor/MergeCodesDialog.h"
#include "editing/ui/editor/TabsMarginsDialog.h"
#include "editing/ui/editor/TextEditor.h"
#include "storage/PackedDate.h"
#include "widgets/calendar/DateSelection.h"

namespace qv {

// The dialogs open over the editor's parent: the entry dialog, or the view.

void TProgramEditorDialogs::FindText(TTextEditor& editor)
{
    TFindTextDialog dialog(editor, editor.parentWidget());
    dialog.exec();
}

void TProgramEditorDialogs::Replace(TTextEditor& editor)
{
    RunReplaceText(editor, editor.parentWidget());
}

bool TProgramEditorDialogs::TabsAndMargins(TTextEditor& editor)
{
    TTabsMarginsDialog dialog(editor, editor.parentWidget());
    // True means that a width changed: the dialog turns an OK without changes into a reject.
    return dialog.Run();
}

std::optional<std::string> TProgramEditorDialogs::MailMergeCodes(QWidget* parent)
{
    return ChooseMergeCodes(parent);
}

std::optional<std::uint32_t> TProgramEditorDialogs::PickDate(QWidget* parent, std::uint32_t start)
{
    // The time in the start value is dropped before the dialog sees it, and the answer is packed
    // back into bits.
    TDateSelectionDialog dialog(PackedDateTime::FromBits(start).DateOnly(), std::nullopt, parent);
    if (!dialog.Run())
        return std::nullopt;
    return dialog.Date().Bits();
}

void TProgramEditorDialogs::PhoneDialer(QWidget* parent, const std::string& number)
{
    RunPhoneDialer(parent, number);
}

}  // namespace qv
