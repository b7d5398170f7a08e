#pragma once

#include <string>
#include <vector>

// Who can log in on this machine, whether its own files say so or a directory service. Texts are UTF-8.

namespace qv {

struct Account {
    std::string login;
    std::string fullName;
};

struct AccountGroup {
    std::string name;
    std::vector<std::string> members;  ///< login names
};

struct Accounts {
    std::vector<Account> people;
    std::vector<AccountGroup> groups;
};

/// Leaves out the accounts and groups of the system's own services, and the group that each person has alone.
Accounts ListAccounts();

std::string HostName();

}  // namespace qv
