#pragma once

#include "platform/FileWatch.h"
#include "qvnet/Spool.h"

namespace qv {

/// This workstation on the network. It uses the spool in the directory that WIN.INI names, or else follows
/// the host from one system's directory to the next.
class TStation {
public:
    explicit TStation(const QvNetHost& host);
    TStation(const TStation&) = delete;
    TStation& operator=(const TStation&) = delete;
    ~TStation();

    [[nodiscard]] bool Open();
    int Descriptor() const { return watch_.Descriptor(); }

    void Send(const RawNotice& notice);
    void Deliver();

private:
    /// Null while there is no directory.
    TSpool* CurrentSpool();

    QvNetHost host_;
    std::string chosenDirectory_;
    TFileWatch watch_{std::chrono::seconds(1)};
    std::optional<TSpool> spool_;
};

}  // namespace qv
