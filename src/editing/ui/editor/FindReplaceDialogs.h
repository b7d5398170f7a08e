#pragma once

#include "widgets/HelpDialog.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>
#include <string>

namespace qv {

class TTextEditor;

inline constexpr HelpContext kFindTextHelp{375};
inline constexpr HelpContext kReplaceTextHelp{380};

/// Where Find Text opens beside an editor whose rectangle on the screen is `editor`: 5 pixels in from its
/// left (5 from the screen's left when the editor starts off the screen; pulled left to end 5 inside the
/// screen's right edge when it would pass it); under the editor
/// when that fits on the screen, else above it when that does not pass the screen's top, else flush with
/// the screen's bottom.
QPoint FindTextPosition(const QRect& editor, QSize size, const QRect& screen);

/// "Find Text": searches the editor's text from its caret, one "&Find Next" at a time, and stays open until
/// Cancel. It starts with the editor's last search (or else the newest text of the search history) and
/// writes each search back into the editor; each new text goes into the search history. Pressing Find Next
/// again with the same text finds the next match, not the one at the caret. Without "&Case" the text is
/// searched, kept and shown in lower case.
class TFindTextDialog : public THelpDialog {
    Q_OBJECT

public:
    TFindTextDialog(TTextEditor& editor, QWidget* parent);
    ~TFindTextDialog() override;

    void FindNext();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillHistoryList();

    struct Widgets;
    std::unique_ptr<Widgets> w_;
    TTextEditor& editor_;
    std::string previous_;  ///< the text of the last Find Next, as it was searched
    bool placed_ = false;
};

/// "Replace Text": the text to replace, its replacement, whether each replacement is asked for (ticked
/// every time the dialog opens) and match case. OK writes them into the editor's search state, which the
/// caller then carries out; OK with both texts empty is taken as Cancel and changes nothing.
class TReplaceTextDialog : public THelpDialog {
    Q_OBJECT

public:
    TReplaceTextDialog(TTextEditor& editor, QWidget* parent);
    ~TReplaceTextDialog() override;

    void accept() override;

private:
    struct Widgets;
    std::unique_ptr<Widgets> w_;
    TTextEditor& editor_;
};

/// Replace as the editor's command runs it: the dialog, and after OK the replacements, each asked for in a
/// box over `parent` when the user wants to verify them.
void RunReplaceText(TTextEditor& editor, QWidget* parent);

}  // namespace qv
