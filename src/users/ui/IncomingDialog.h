#pragma once

#include "widgets/HelpDialog.h"

// moc cannot read the C++20 library headers under this, and needs only the classes.
#ifndef Q_MOC_RUN
#include "users/messages/IncomingPrompts.h"
#endif

#include <memory>

namespace qv {

inline constexpr HelpContext kIncomingHelp{220};

/// What to do with an entry that another member sent or assigned, in one of three forms:
/// - "Incoming Message": "&Save To History", "&Create Task";
/// - "Meeting Notification Response": "This entry may be found in the Daily Planner." and "&Can You Attend?"
///   Yes or No, Yes chosen;
/// - "Message Response": the view in which the entry may be found.
/// Each ends with "Send &Reply": "No" (chosen), "Include Original Text" or "Without Original Text".
class TIncomingDialog : public THelpDialog {
    Q_OBJECT

public:
    /// `type` is the entry's, for the view that the Message Response names.
    TIncomingDialog(IncomingForm form, EntryType type, QWidget* parent);
    ~TIncomingDialog() override;

    /// After OK.
    const IncomingAnswer& Answer() const { return *answer_; }

    void accept() override;

private:
    struct Widgets;

    IncomingForm form_;
    std::unique_ptr<IncomingAnswer> answer_;
    std::unique_ptr<Widgets> w_;
};

/// Runs the dialog modally. Nothing when it was cancelled.
std::optional<IncomingAnswer> AskIncoming(IncomingForm form, EntryType type, QWidget* parent);

}  // namespace qv
