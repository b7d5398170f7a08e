/*
 * Loads the network library at run time, looks up its entry points and carries notices between it
 * and the session. Binding shuts down whatever was bound, finds the exports, starts the library
 * and then publishes this object as the session's network, in that order. Incoming notices reach
 * Receive, which queues them in arrived_; ProcessPotentialMsg lets the library run and then hands
 * the queue to its handler. The library is given this object's address as callback context, so the
 * object stays in place while bound.
 */
#include "users/notices/NetLibraryBinding.h"

#include "entries/DatabaseSession.h"
#include "platform/CodePage.h"
#include "storage/Layout.h"
#include "storage/Messages.h"
#include "users/SystemDirectory.h"

namespace qv {
namespace {

static_assert(EntryNotice::kStoredSize == QVNET_NOTICE_SIZE);

using NetName = TerminatedText<40>;
using ServiceName = TerminatedText<20>;

void ReportLoadFailure(const TLibrary& library)
{
    const std::string caption = NetLibraryBinding::kLibraryName + (" - " + Utf8ToAnsi(library.LoadError()));
    gMessageQueue.Show({.text = std::string(kProgramCaption), .caption = caption});
}

}  // namespace

void NetLibraryBinding::BindNetworkLibrary(const std::string& directory)
{
    ShutDownNet();
    const auto path = FindFile(directory + kLibraryName);
    if (!path)
        return;
    TLibrary library(*path);
    if (!library)
        return ReportLoadFailure(library);
    const auto exports = FindExports(library);
    if (!exports || !Start(*exports))
        return;

    // The members are set after a successful start, so IsBound does not report a library that
    // failed halfway. Until here the library is a local, and an early return lets go of it.
    library_ = std::move(library);
    exports_ = *exports;
    session_.services.network = this;
}

std::optional<NetLibraryBinding::Exports> NetLibraryBinding::FindExports(const TLibrary& library)
{
    Exports exports;
    // The results of these three lookups are ignored, so a library without them is still accepted;
    // their callers test the pointer first.
    library.Find("ProcessPotentialMsg", exports.process);
    library.Find("QVGetNameOfNameService", exports.getNameService);
    library.Find("QVReadBindery", exports.readBindery);
    const bool isComplete = library.Find("INITIALIZENET", exports.initialize) &&
                            library.Find("QVOpenSocket", exports.openSocket) &&
                            library.Find("StartListeningForMsg", exports.startListening) &&
                            library.Find("SendQVNetMessage", exports.send) &&
                            library.Find("ShutDownNet", exports.shutDown) &&
                            library.Find("QVGETNETNAME", exports.getNetName);
    return isComplete ? std::optional(exports) : std::nullopt;
}

bool NetLibraryBinding::Start(const Exports& exports)
{
    const QvNetHost host{.context = this, .receive = Receive, .systemDirectory = SystemDirectory};
    if (exports.initialize(&host, EntryNotice::kStoredSize) != 0)
        return false;
    // Zero means success for both calls. Once initialize has succeeded, a later failure has to be
    // paired with shutDown.
    if (exports.openSocket() != 0) {
        exports.shutDown();
        return false;
    }
    descriptor_ = exports.startListening();
    return true;
}

void NetLibraryBinding::ShutDownNet()
{
    if (!IsBound())
        return;
    // The session loses its pointer first, so nothing sends through a library that is closing.
    // shutDown must run while the library is still loaded, and the pointers into it are cleared
    // before it is released.
    session_.services.network = nullptr;
    exports_.shutDown();
    exports_ = {};
    library_.reset();
    arrived_.clear();
}

std::optional<int> NetLibraryBinding::Descriptor() const
{
    // ShutDownNet leaves descriptor_ as it was; the cleared process pointer is what makes the old
    // number count for nothing.
    return exports_.process != nullptr && descriptor_ >= 0 ? std::optional(descriptor_) : std::nullopt;
}

void NetLibraryBinding::ProcessPotentialMsg(const std::function<void(ByteView)>& handler)
{
    if (exports_.process != nullptr)
        exports_.process();
    // The library has returned by now, so the handler may come back here, send, or even unload it.
    while (!arrived_.empty()) {
        // Moved out and popped before the call, because the handler may re-enter this loop or
        // clear the queue through ShutDownNet, and a reference to the front would then dangle.
        const Bytes notice = std::move(arrived_.front());
        arrived_.pop_front();
        handler(notice);
    }
}

void NetLibraryBinding::SendQVNetMessage(const EntryNotice& notice)
{
    if (IsBound())
        exports_.send(Encode(notice).data());
}

std::optional<std::string> NetLibraryBinding::NetworkName() const
{
    if (!IsBound())
        return std::nullopt;
    NetName name;
    exports_.getNetName(name.chars.data(), name.chars.size());
    return name.Text();
}

std::optional<std::string> NetLibraryBinding::NameOfNameService() const
{
    ServiceName name;
    if (exports_.getNameService == nullptr ||
        exports_.getNameService(name.chars.data(), name.chars.size()) == 0)
        return std::nullopt;
    return name.Text();
}

NetworkDirectory NetLibraryBinding::ReadBindery() const
{
    // Zero-filled, so a library without this export yields an empty directory.
    QvNetDescriptions descriptions{};
    QvNetGroups groups{};
    QvNetUsers users{};
    if (exports_.readBindery != nullptr)
        exports_.readBindery(&descriptions, &groups, &users);
    return ToNetworkDirectory(descriptions, groups, users);
}

void NetLibraryBinding::Receive(void* context, const unsigned char* notice, std::size_t size)
{
    static_cast<NetLibraryBinding*>(context)->arrived_.emplace_back(notice, notice + size);
}

const char* NetLibraryBinding::SystemDirectory(void* context)
{
    NetLibraryBinding& binding = *static_cast<NetLibraryBinding*>(context);
    // Kept in a member so that the returned pointer outlives this call; the next call replaces the
    // text.
    binding.systemDirectory_ = SystemDirectoryOf(binding.session_);
    return binding.systemDirectory_.c_str();
}

}  // namespace qv
