#pragma once

#include "qvnet/qvnet.h"

#include <string>
#include <vector>

namespace qv {

struct NetworkUser {
    std::string name;
    std::string description;

    bool operator==(const NetworkUser&) const = default;
};

struct NetworkGroup {
    std::string name;
    std::string description;
    std::vector<std::size_t> members;  ///< places in NetworkDirectory::users, ascending

    bool operator==(const NetworkGroup&) const = default;
};

/// The users and groups that the network knows, each in the order of their names.
struct NetworkDirectory {
    std::vector<NetworkUser> users;
    std::vector<NetworkGroup> groups;
};

/// Takes what makes sense from the buffers that a network library has filled.
NetworkDirectory ToNetworkDirectory(const QvNetDescriptions& descriptions, const QvNetGroups& groups,
                                    const QvNetUsers& users);

}  // namespace qv
