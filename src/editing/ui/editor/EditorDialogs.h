#pragma once

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace qv {

class TTextEditor;

/// The dialogs that the text editor's commands open. Each editor asks the one set by SetEditorDialogs; a
/// command whose dialog is not there is greyed in the editor's menus and does nothing from its key.
class TEditorDialogs {
public:
    virtual ~TEditorDialogs() = default;

    virtual bool HasFindText() const { return false; }
    virtual bool HasReplace() const { return false; }
    virtual bool HasTabsAndMargins() const { return false; }
    virtual bool HasMailMergeCodes() const { return false; }
    virtual bool HasCalendar() const { return false; }
    virtual bool HasPhoneDialer() const { return false; }

    /// Find Text, with the editor as its subject; it moves the caret and selection itself.
    virtual void FindText(TTextEditor& editor) = 0;
    /// Replace Text; the replacements are carried out on the editor.
    virtual void Replace(TTextEditor& editor) = 0;
    /// Tabs and Margins: sets the editor's tab and wrap widths (TTextEditor::SetTabAndWrap) and answers
    /// whether it changed anything.
    virtual bool TabsAndMargins(TTextEditor& editor) = 0;
    /// The merge codes chosen, laid out as a block; nothing when cancelled or none was ticked.
    virtual std::optional<std::string> MailMergeCodes(QWidget* parent) = 0;
    /// The date picked, as the Date Selection dialog gives it (packed date-time bits); nothing on Cancel.
    virtual std::optional<std::uint32_t> PickDate(QWidget* parent, std::uint32_t start) = 0;
    /// The Phone Dialer with a number (empty: none).
    virtual void PhoneDialer(QWidget* parent, const std::string& number) = 0;
};

/// The program's dialogs for editors; null (the default) until they exist. The program's start sets it.
void SetEditorDialogs(TEditorDialogs* dialogs);
TEditorDialogs* EditorDialogs();

}  // namespace qv
