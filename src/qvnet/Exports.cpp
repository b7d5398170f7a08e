/*
 * Exposes one network station to a host program through plain functions. The station exists from
 * an accepted INITIALIZENET until ShutDownNet; without it the calls that need it refuse or do
 * nothing, while the naming and bindery calls work regardless.
 */
#include "platform/CodePage.h"
#include "qvnet/Bindery.h"
#include "qvnet/Station.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kReady = 0;
constexpr int kRefused = -1;

std::optional<qv::TStation> station;

void PutName(char* name, size_t size, const std::string& utf8)
{
    std::snprintf(name, size, "%s", qv::Utf8ToAnsi(utf8).c_str());
}

}  // namespace

int INITIALIZENET(const QvNetHost* host, size_t noticeSize)
{
    // A caller built with another notice size is refused, since SendQVNetMessage reads a fixed
    // number of bytes through a bare pointer. A second call is refused too, until ShutDownNet.
    if (station || noticeSize != QVNET_NOTICE_SIZE)
        return kRefused;
    station.emplace(*host);
    return kReady;
}

int QVOpenSocket()
{
    return station && station->Open() ? kReady : kRefused;
}

int StartListeningForMsg()
{
    return station ? station->Descriptor() : kRefused;
}

void ProcessPotentialMsg()
{
    if (station)
        station->Deliver();
}

void SendQVNetMessage(const unsigned char* notice)
{
    qv::RawNotice copy;
    std::copy_n(notice, copy.size(), copy.begin());
    if (station)
        station->Send(copy);
}

void ShutDownNet()
{
    station.reset();
}

void QVGETNETNAME(char* name, size_t size)
{
    PutName(name, size, "Shared directory (" + qv::HostName() + ")");
}

int QVGetNameOfNameService(char* name, size_t size)
{
    PutName(name, size, "Accounts");
    return 1;
}

void QVReadBindery(QvNetDescriptions* descriptions, QvNetGroups* groups, QvNetUsers* users)
{
    qv::FillBindery(qv::ListAccounts(), *descriptions, *groups, *users);
}
