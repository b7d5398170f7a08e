#pragma once

#include "transfer/TransferPrompts.h"

class QWidget;

namespace qv {

/// The runs' questions, asked with the dialogs over the given window.
class TTransferPromptsUi : public TTransferPrompts {
public:
    explicit TTransferPromptsUi(QWidget* parent) : parent_(parent) {}

    UnknownUserAnswer AskUnknownUser(const UnknownUserQuestion& question) override;
    ReconcileDecision AskReconcile(const ReconcileQuestion& question) override;
    std::optional<int> ChooseSection(EntryType type, const std::vector<std::string>& sections) override;

private:
    QWidget* parent_;
};

}  // namespace qv
