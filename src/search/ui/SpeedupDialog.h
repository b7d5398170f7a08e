#pragma once

#include "search/words/Indexer.h"
#include "widgets/HelpDialog.h"

#include <QElapsedTimer>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;

namespace qv {

class TThermometer;

inline constexpr HelpContext kSpeedupHelp{340};

/// "Text Search Speedup": Start brings the word index up to date with every entry that waits for it (the
/// indexer of search/words), moving the thermometer entry by entry. Cancel, Esc or the close box stop a run
/// at its next step, and the next run goes on from there; when no run is going they close. A run is started
/// once: afterwards the dialog shows how far it came, with only Cancel. While another user searches or
/// indexes the run waits, and says so; when it goes on, the text from before comes back. With nothing to do
/// there is only Cancel.
class TIndexDialog : public THelpDialog, private TIndexingMonitor {
public:
    static constexpr int kPumpMilliseconds = 50;

    /// Counts what waits. Nothing when it cannot, with the reason in ErrorCode.
    static std::optional<int> CountWaiting(TDatabaseSession& session);

    TIndexDialog(TDatabaseSession& session, int waiting, QWidget* parent);
    ~TIndexDialog() override;

    /// How the last run ended; nothing before one has.
    std::optional<IndexingOutcome> Outcome() const { return outcome_; }

    void reject() override;

private:
    void Start();
    bool Proceed(int done, int total) override;
    void Suspended() override;
    void Resumed() override;

    TDatabaseSession& session_;
    TThermometer* thermometer_;
    QLabel* text_;
    QPushButton* start_;
    QPushButton* help_;
    QElapsedTimer sincePump_;
    QString textBeforeSuspension_;
    std::optional<IndexingOutcome> outcome_;
    bool running_ = false;
    bool cancelled_ = false;
};

/// Text Search Speedup on the open database, for the Tools menu.
void RunSpeedupTextSearch(QWidget* parent);

}  // namespace qv
