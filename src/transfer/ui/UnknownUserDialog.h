#pragma once

#include "widgets/HelpDialog.h"

#include <memory>

namespace qv {

struct UnknownUserQuestion;
struct UnknownUserAnswer;

/// "Unknown User Name": what becomes of the entries of a user of an export file who is no member of this
/// database. Add him (only the Supervisor may), give his entries to the current member, or skip them. The
/// answer must be given: the dialog ends only by OK, and Esc and the close box leave it open. A user who
/// cannot be added keeps it open too, so that another choice can be made.
class TUnknownUserDialog : public THelpDialog {
    Q_OBJECT

public:
    TUnknownUserDialog(const UnknownUserQuestion& question, QWidget* parent);
    ~TUnknownUserDialog() override;

    /// After OK.
    const UnknownUserAnswer& Answer() const { return *answer_; }

    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Widgets;

    const UnknownUserQuestion& question_;
    std::unique_ptr<UnknownUserAnswer> answer_;
    std::unique_ptr<Widgets> widgets_;
};

}  // namespace qv
