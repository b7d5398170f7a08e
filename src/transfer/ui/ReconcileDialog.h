#pragma once

#include "widgets/HelpDialog.h"

#include <cstdint>
#include <memory>

namespace qv {

struct ReconcileQuestion;
struct ReconcileSide;
enum class ReconcileDecision : std::int16_t;

/// "Reconcile": an entry of this database and an incoming one with the same creation stamp, both changed
/// since the last export, side by side with the fields in which they differ. The user keeps the existing
/// one, takes the incoming one, or keeps both. Esc and the close box keep the existing one, which changes
/// nothing. A side that the member may not view shows only that.
class TReconcileDialog : public THelpDialog {
    Q_OBJECT

public:
    TReconcileDialog(const ReconcileQuestion& question, QWidget* parent);
    ~TReconcileDialog() override;

    /// KeepExisting until a button says otherwise.
    ReconcileDecision Decision() const { return decision_; }

    void reject() override;

private:
    QWidget* MakeSide(const ReconcileSide& side, bool existing);
    void Decide(ReconcileDecision decision);

    ReconcileDecision decision_;
};

}  // namespace qv
