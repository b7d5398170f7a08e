#pragma once

#include <QLocalServer>
#include <QObject>

#include <chrono>

namespace qv {

/// One program for each home directory, so that two values of HOME make two workstations on one machine.
/// The first program listens on a local socket named after its home directory; a later one asks it to come
/// to the front, and ends.
class TSingleInstance : public QObject {
    Q_OBJECT

public:
    explicit TSingleInstance(QObject* parent = nullptr);

    /// Named after the home directory and the account.
    static QString ServerName();

    /// True when a program of this home directory runs, and was asked to come to the front.
    static bool RaiseRunningInstance(std::chrono::milliseconds patience = std::chrono::seconds(2));

    enum class Listening {
        Yes,
        AnotherRuns,  ///< a program of this home directory took the name first; it was asked to the front
        No,           ///< the name cannot be had: this program runs on without a name
    };

    /// Takes the name, also from a program that ended without giving it back.
    Listening Listen();

Q_SIGNALS:
    /// A later program asked this one to come to the front.
    void RaiseRequested();

private:
    void OnConnection();

    QLocalServer server_;
};

}  // namespace qv
