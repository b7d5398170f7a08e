#pragma once

#include "widgets/HelpDialog.h"

#include <memory>

namespace qv {

class TTextEditor;

inline constexpr HelpContext kTabsMarginsHelp{385};

/// "Tabs and Margins": the distance of the editor's tab stops and its right margin (the window's width, or
/// a width), in inches at the screen's resolution. OK checks both fields and only then sets both in the
/// editor; a refused field keeps the dialog open with the editor as it was, so Cancel afterwards changes
/// nothing. The dialog ends Accepted only when it changed the editor, which then re-wraps its text.
class TTabsMarginsDialog : public THelpDialog {
    Q_OBJECT

public:
    TTabsMarginsDialog(TTextEditor& editor, QWidget* parent);
    ~TTabsMarginsDialog() override;

    void accept() override;

private:
    void WrapAtWindowClicked();
    void WrapAtClicked();

    struct Widgets;
    std::unique_ptr<Widgets> w_;
    TTextEditor& editor_;
};

}  // namespace qv
