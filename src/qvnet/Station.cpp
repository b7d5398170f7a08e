/*
 * Carries notices between the host and a spool file whose directory can change while the program
 * runs. Open, Send and Deliver all go through CurrentSpool, which settles the directory afresh on
 * each call. Open and Deliver also aim the file watch at the spool found.
 */
#include "qvnet/Station.h"

#include "storage/settings/Profile.h"

namespace qv {
namespace {

constexpr char kSpoolName[] = "QVNET.SPL";

std::string ReadChosenDirectory()
{
    TProfile settings = TProfile::OpenWorkstationProfile();
    settings.SetSection("QVNET");
    std::string directory;
    // The spool's name is appended directly, so "/srv/net" has to become "/srv/net/".
    if (settings.ReadString("Path", directory) && !directory.ends_with('/'))
        directory += '/';
    return directory;
}

}  // namespace

TStation::TStation(const QvNetHost& host) : host_(host), chosenDirectory_(ReadChosenDirectory()) {}

TStation::~TStation()
{
    if (spool_)
        spool_->Flush();
}

bool TStation::Open()
{
    // A spool that is out of reach is no reason to refuse: its server may come back.
    if (const TSpool* spool = CurrentSpool())
        watch_.Rearm(spool->Path());
    return static_cast<bool>(watch_);
}

void TStation::Send(const RawNotice& notice)
{
    if (TSpool* spool = CurrentSpool())
        spool->Send(notice);
}

void TStation::Deliver()
{
    TSpool* spool = CurrentSpool();
    watch_.Rearm(spool != nullptr ? spool->Path() : "");
    if (spool == nullptr)
        return;
    spool->Flush();
    for (const RawNotice& notice : spool->Receive())
        host_.receive(host_.context, notice.data(), notice.size());
}

TSpool* TStation::CurrentSpool()
{
    const std::string directory =
        chosenDirectory_.empty() ? host_.systemDirectory(host_.context) : chosenDirectory_;
    // An unchanged path keeps the present spool object. A changed or empty directory destroys it,
    // so a pointer from an earlier call must not be kept.
    if (directory.empty())
        spool_.reset();
    else if (const std::string path = directory + kSpoolName; !spool_ || spool_->Path() != path)
        spool_.emplace(path);
    return spool_ ? &*spool_ : nullptr;
}

}  // namespace qv
