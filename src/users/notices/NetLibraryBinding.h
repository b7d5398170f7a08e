#pragma once

#include "entries/Services.h"
#include "platform/Library.h"
#include "platform/Paths.h"
#include "users/notices/NetworkDirectory.h"

#include <deque>

namespace qv {

class TDatabaseSession;

/// The network library, while it is bound. Without it the program is a single workstation: then
/// session.services.network is null, and every call here does nothing or gives nothing.
class NetLibraryBinding : public TNetwork {
public:
    static constexpr char kLibraryName[] = "libqvnet.so";

    explicit NetLibraryBinding(TDatabaseSession& session) : session_(session) {}
    NetLibraryBinding(const NetLibraryBinding&) = delete;
    NetLibraryBinding& operator=(const NetLibraryBinding&) = delete;
    ~NetLibraryBinding() override { ShutDownNet(); }

    /// Loads and starts the library, and makes this the session's network. Only a file that is there but
    /// cannot be loaded is reported.
    void BindNetworkLibrary(const std::string& directory = ProgramDirectory());
    bool IsBound() const { return library_.has_value(); }

    /// Stop watching the descriptor first.
    void ShutDownNet();

    /// The event loop calls ProcessPotentialMsg whenever this is readable and no operation is under way.
    std::optional<int> Descriptor() const;

    /// Passes each notice that has arrived to the handler, which may run an event loop of its own.
    void ProcessPotentialMsg(const std::function<void(ByteView)>& handler);

    void SendQVNetMessage(const EntryNotice& notice) override;

    std::optional<std::string> NetworkName() const;

    /// Nothing when the network has no directory of users.
    std::optional<std::string> NameOfNameService() const;
    NetworkDirectory ReadBindery() const;

private:
    struct Exports {
        decltype(::INITIALIZENET)* initialize = nullptr;
        decltype(::QVOpenSocket)* openSocket = nullptr;
        decltype(::StartListeningForMsg)* startListening = nullptr;
        decltype(::SendQVNetMessage)* send = nullptr;
        decltype(::ShutDownNet)* shutDown = nullptr;
        decltype(::QVGETNETNAME)* getNetName = nullptr;

        // A library may lack these.
        decltype(::ProcessPotentialMsg)* process = nullptr;
        decltype(::QVGetNameOfNameService)* getNameService = nullptr;
        decltype(::QVReadBindery)* readBindery = nullptr;
    };

    static std::optional<Exports> FindExports(const TLibrary& library);
    bool Start(const Exports& exports);
    static void Receive(void* context, const unsigned char* notice, std::size_t size);
    static const char* SystemDirectory(void* context);

    TDatabaseSession& session_;
    std::optional<TLibrary> library_;
    Exports exports_;
    int descriptor_ = -1;
    std::string systemDirectory_;
    std::deque<Bytes> arrived_;
};

}  // namespace qv
