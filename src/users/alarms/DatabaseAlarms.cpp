/*
 * Applies a database's deletion or renaming to the mailbox files of a directory. VisitMailboxes
 * opens the files in turn and hands each to an edit that picks its records by database id.
 */
#include "users/alarms/DatabaseAlarms.h"

#include "platform/Paths.h"
#include "storage/Error.h"
#include "users/alarms/Mailbox.h"

namespace qv {
namespace {

void VisitMailboxes(const std::string& directory, const std::function<void(TMailbox&)>& visit)
{
    const TKeepError keep;
    // Files that cannot be opened or do not have a mailbox's size are passed over.
    for (const std::string& path : ListFiles(directory, kMailboxExtension))
        if (TMailbox mailbox(path, OpenMode::ReadWrite); mailbox && mailbox.HasMailboxSize())
            visit(mailbox);
}

TMailbox::Test IsFromDatabase(std::uint32_t databaseId)
{
    // Urgent messages match too, not only pending alarms.
    return
        [databaseId](const AlarmRecord& alarm) { return !alarm.IsFree() && alarm.databaseId == databaseId; };
}

}  // namespace

void DeleteDatabaseAlarms(const std::string& directory, std::uint32_t databaseId)
{
    VisitMailboxes(directory, [&](TMailbox& mailbox) {
        // A freed record may have been the next alarm, so that is worked out anew; a rename
        // changes no times and does without.
        if (mailbox.FreeAll(IsFromDatabase(databaseId)))
            mailbox.ComputeNextAlarm(GetPackedNow());
    });
}

void RenameDatabaseInAlarms(const std::string& directory, std::uint32_t databaseId, std::string_view newName)
{
    VisitMailboxes(directory, [&](TMailbox& mailbox) {
        mailbox.ChangeAll(IsFromDatabase(databaseId), [&](AlarmRecord alarm) {
            alarm.databaseName.AssignCut(newName);
            return alarm;
        });
    });
}

}  // namespace qv
