#pragma once

#include "widgets/HelpDialog.h"

#include <optional>
#include <string>

class QWidget;

namespace qv {

class TAnsiEdit;

inline constexpr HelpContext kTextInputHelp{700};

/// Asks for one line of text under a prompt, such as the subject of a new message. The answer starts as the
/// text given, selected, and holds at most `limit` characters.
class TTextInputDialog : public THelpDialog {
    Q_OBJECT

public:
    TTextInputDialog(const QString& caption, const QString& prompt, const std::string& answer, int limit,
                     QWidget* parent);
    ~TTextInputDialog() override;

    /// The answer as it is stored.
    std::string Answer() const;

private:
    TAnsiEdit* answer_;
};

/// Runs the dialog: the answer, or nothing when it was cancelled.
std::optional<std::string> AskTextInput(const QString& caption, const QString& prompt,
                                        const std::string& answer, int limit, QWidget* parent);

}  // namespace qv
