/*
 * Checks ListAccounts against two account databases. The fixture writes passwd and group files
 * into its sandbox, and a child process mounts them over those in /etc before it lists, so the
 * expected people and groups are known exactly. The last test lists the machine's real accounts
 * and looks each one up again through the C library, so it can check only rules that hold on every
 * machine.
 */
#include "platform/Accounts.h"

#include "support/ChildProcess.h"
#include "support/Sandbox.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::Not;

// The stream closes the file on return, so the text has left its buffer before the caller goes on.
bool WriteText(const std::string& path, std::string_view text)
{
    std::ofstream file(path, std::ios::trunc);
    return static_cast<bool>(file << text);
}

/// A mount table of this process's own, so that what it mounts stays unseen by the rest of the machine. A
/// process without the right to make one alone makes it inside a user namespace of its own.
bool UnshareMounts()
{
    if (unshare(CLONE_NEWNS) != 0) {
        // Both ids must be read before the new user namespace exists: inside it they have no
        // mapping yet, and getuid would give the overflow id instead.
        const uid_t user = getuid();
        const gid_t group = getgid();
        // The kernel lets an unprivileged process write gid_map only after setgroups is denied, so
        // the order matters. A map line reads inside, outside, count: "0 1000 1" makes user 1000
        // appear as 0.
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !WriteText("/proc/self/setgroups", "deny") ||
            !WriteText("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(group) + " 1"))
            return false;
    }
    // A new namespace starts with copies of the mounts, and shared ones still pass changes back.
    // Making all of them private, down from the root, keeps the later bind mounts inside.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

class AccountDatabase : public TSandbox {
protected:
    /// Lists the accounts in a process that sees the two files in place of the machine's own.
    bool ListIn(std::string_view passwd, std::string_view group,
                const std::function<void(const Accounts&)>& check)
    {
        if (!WriteText(Path("passwd"), passwd) || !WriteText(Path("group"), group))
            return false;
        // Leaving the machine's mount namespace cannot simply be undone, so it happens in a child
        // and the test process keeps its own view.
        TChildProcess child([&] {
            if (!UnshareMounts() ||
                mount(Path("passwd").c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0 ||
                mount(Path("group").c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0) {
                ADD_FAILURE() << "no account database of its own: " << std::strerror(errno);
                return false;
            }
            // The check runs here in the child, the only place where the two files stand in for
            // the real ones.
            check(ListAccounts());
            return true;
        });
        return child.Succeeds();
    }
};

TEST_F(AccountDatabase, ListsPeopleAndTheirSharedGroups)
{
    // Only dora, eve and fay are to be listed. The ids of root and daemon are too low, backup and
    // guest have shells that refuse a login, and nobody is left out although its shell is /bin/sh.
    // Dora's full name ends at the first comma, and fay, who has none, is listed with an empty
    // one.
    constexpr std::string_view passwd = "root:x:0:0:root:/root:/bin/bash\n"
                                        "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin\n"
                                        "dora:x:1001:1001:Dora Diaz,Room 4,,:/home/dora:/bin/bash\n"
                                        "eve:x:1002:2000:Eve Example:/home/eve:/bin/sh\n"
                                        "backup:x:1003:2000:Backups:/var/backups:/usr/sbin/nologin\n"
                                        "guest:x:1004:2000::/home/guest:/bin/false\n"
                                        "nobody:x:65534:65534:nobody:/nonexistent:/bin/sh\n"
                                        "fay:x:1005:1005::/home/fay:/bin/bash\n";
    // Only sales is expected. Eve belongs to it both by her first group and by the list, yet
    // appears once; backup and guest have it as first group too, but are not among the people.
    constexpr std::string_view group = "root:x:0:\n"
                                       "sudo:x:27:dora\n"
                                       "dora:x:1001:\n"
                                       "sales:x:2000:dora,eve,fay\n"
                                       "fay:x:1005:fay\n"
                                       "nogroup:x:65534:dora\n";
    EXPECT_TRUE(ListIn(passwd, group, [](const Accounts& accounts) {
        EXPECT_THAT(accounts.people, ElementsAre(FieldsAre("dora", "Dora Diaz"),
                                                 FieldsAre("eve", "Eve Example"), FieldsAre("fay", "")));
        // Those whose first group it is come before those that the group lists.
        EXPECT_THAT(accounts.groups, ElementsAre(FieldsAre("sales", ElementsAre("eve", "dora", "fay"))));
    }));
}

/// The machine's own database: whoever the listing finds is there as the listing says.
TEST(Accounts, ListsThePeopleOfThisMachine)
{
    const Accounts accounts = ListAccounts();
    if (accounts.people.empty())
        GTEST_SKIP() << "this machine has nobody who can log in; the fixture's database shows the listing";
    for (const Account& person : accounts.people) {
        const passwd* account = getpwnam(person.login.c_str());
        ASSERT_NE(account, nullptr) << person.login;
        EXPECT_GE(account->pw_uid, 1000U) << person.login;
        // Compares only the beginning, because the field may go on with a room or telephone after
        // a comma.
        EXPECT_TRUE(std::string_view(account->pw_gecos).starts_with(person.fullName)) << person.login;
    }
    // Looked up by id, as the name of account 0 is not certain. The result lies in storage that
    // the next getpw call may overwrite, so none may come before the comparison below.
    const passwd* root = getpwuid(0);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(std::ranges::none_of(accounts.people, [&](const Account& person) {
        return person.login == root->pw_name;
    })) << "the system's own accounts are left out";
    for (const AccountGroup& listed : accounts.groups) {
        const group* entry = getgrnam(listed.name.c_str());
        ASSERT_NE(entry, nullptr) << listed.name;
        // Checks one direction only: the listing may hold more members than the entry, namely
        // those whose first group it is.
        for (char** member = entry->gr_mem; *member != nullptr; ++member)
            EXPECT_THAT(listed.members, testing::Contains(*member)) << listed.name;
    }
}

}  // namespace
}  // namespace qv
