#pragma once

#include "editing/ui/editor/EditorDialogs.h"

namespace qv {

/// The program's dialogs for its text editors: Find Text, Replace Text, Tabs and Margins, Mail Merge Codes,
/// the Date Selection dialog for Calendar and the Phone Dialer. The program's start makes one and sets it
/// with SetEditorDialogs for as long as there are windows.
class TProgramEditorDialogs : public TEditorDialogs {
public:
    bool HasFindText() const override { return true; }
    bool HasReplace() const override { return true; }
    bool HasTabsAndMargins() const override { return true; }
    bool HasMailMergeCodes() const override { return true; }
    bool HasCalendar() const override { return true; }
    bool HasPhoneDialer() const override { return true; }

    void FindText(TTextEditor& editor) override;
    void Replace(TTextEditor& editor) override;
    bool TabsAndMargins(TTextEditor& editor) override;
    std::optional<std::string> MailMergeCodes(QWidget* parent) override;
    std::optional<std::uint32_t> PickDate(QWidget* parent, std::uint32_t start) override;
    void PhoneDialer(QWidget* parent, const std::string& number) override;
};

}  // namespace qv
