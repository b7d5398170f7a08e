#pragma once

#include "entries/EntryBuffers.h"
#include "entries/Services.h"
#include "entries/people/Members.h"
#include "entries/people/UsersTable.h"
#include "entries/recurrence/OccurrenceList.h"
#include "storage/FileTable.h"
#include "storage/PackedDate.h"
#include "transfer/TransferPrompts.h"
#include "transfer/exportfile/NameBlock.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv {

class TDatabaseSession;
class TEntry;

/// What one user of an export file has become in this database. The states are kept as bit s of two sets,
/// so that the rebuild can carry them from one working file to the next.
enum class UserDecision : std::uint8_t { Undecided = 1, Added = 2, Reassigned = 3, Skipped = 4 };

/// An incoming entry whose creation stamp an entry of this database has already.
struct DuplicateEntry {
    RecordId existing = 0;
    std::int64_t frame = 0;  ///< where the incoming entry's frame starts in the file
};

/// What ReadExportEntry made of one frame.
enum class FrameResult : std::uint8_t {
    Read,     ///< the entry is in the working object, remapped
    End,      ///< no further frame
    Skip,     ///< the entry is dropped: its owner was skipped, or its image is unusable
    Damaged,  ///< the frame is cut off or its numbers are impossible; what follows cannot be trusted
};

/// One import of our own export file into the open database: the run state that the pass, the remapping
/// and the reconciliation share. The Import dialog, the rebuild and the tests each make one.
class TOwnImport {
public:
    TOwnImport(TDatabaseSession& session, TTransferPrompts& prompts, TTransferProgress& progress);
    TOwnImport(const TOwnImport&) = delete;
    TOwnImport& operator=(const TOwnImport&) = delete;
    ~TOwnImport();

    TDatabaseSession& Session() const { return *session_; }
    TTransferPrompts& Prompts() const { return *prompts_; }
    TTransferProgress& Progress() const { return *progress_; }

    /// Imports one export file, opened for reading. True when it ended at the end of the file or by a cancel.
    [[nodiscard]] bool ImportExportFile(FileHandle file);

    // The steps of the pass, in the order they run.
    [[nodiscard]] bool ReadExportNameTables(FileHandle file);
    /// Reads the description table of one list into `descriptions`.
    [[nodiscard]] bool ReadExportDescriptions(FileHandle file, WhoCatKind kind);
    /// Reads the frame at the file position `position` and moves it on to the next one.
    FrameResult ReadExportEntry(FileHandle file, std::int64_t& position, TEntry& entry);
    /// The record of the entry of this database with the entry's creation stamp: 0 when there is none,
    /// nothing on failure.
    std::optional<RecordId> FindExistingEntry(const TEntry& entry);

    /// This database's member number for slot s of the file's users table, or nothing when the user's entries
    /// are skipped or the user is not found. Asks the user, once for each slot, through the prompts. Sets
    /// `reassigned` when the answer was the current member.
    std::optional<MemberNumber> ResolveImportUser(int slot, bool& reassigned);
    UserDecision DecisionOf(int slot) const;
    void SetDecision(int slot, UserDecision decision);

    // The parts of reading the name tables.
    /// Decides every user of the file's users table who has a name and a place in its name order.
    [[nodiscard]] bool ResolveAllUsers(FileHandle file);
    /// Only when the file was exported by the current member: the file's personal names, or the memberships
    /// of its personal groups. Each ends early on a cancel.
    void ImportPersonalLists(FileHandle file);
    void ImportPersonalGroups();
    /// The shared names with their resource marks, and the memberships of the shared groups. An item that
    /// cannot be added is passed over.
    void ImportSharedLists(FileHandle file);
    void ImportSharedGroups();

    /// The text of item n of the list that ReadExportDescriptions read last; empty beyond its texts.
    std::string_view Description(int item) const;

    /// The item of this database that bears the file's name of item n of a list, found or added the first
    /// time the run asks and remembered for the rest of the file, so that the lists are loaded once for each
    /// name of the file and not once for each entry that carries it. Nothing when the file has no name for
    /// the item or the name cannot be added here (a full list, no right). The description and the resource
    /// mark count only when the name is added.
    std::optional<WhoCatItem> FindOrAddFileItem(WhoCatKind kind, int item, bool sameKindOnly,
                                                std::string_view description = {}, bool resource = false);

    /// In the rebuild, for an incoming entry whose stamp the existing entry has: deletes the existing one
    /// when it is older. 0 when the incoming entry is to be saved, else `existing`.
    RecordId ReplaceOnRebuild(RecordId existing, const TEntry& incoming);

    /// Saves an incoming entry, read last, as a new entry of this database: a note behind the last note of
    /// the notebook (the rebuild keeps the file's order), a series with the exclusions of its frame. The
    /// caller holds the entry's TImportEntryLock. The record, or nothing when saving failed.
    std::optional<RecordId> SaveAsNew(TEntry& entry);

    /// Tells the views of the pass's last entries: ends the batch that held their news back. The pass tells
    /// them once a batch before.
    void RefreshAfterImport();

    /// Lets waiting events in; true once the run is to stop, and from then on.
    bool PumpCancelled();
    bool Cancelled() const { return cancelled_ || (cancel != nullptr && *cancel); }

    // Set by whoever starts the run.
    PackedDateTime lastExportDate;  ///< from the "Date" setting; the earliest date when there is none
    bool rebuild = false;           ///< the rebuild imports its working files: no questions, newer wins
    bool* cancel = nullptr;         ///< the rebuild's own cancel flag, else the progress's Pump decides

    // The two sets of user decisions (bit s: slot s of the file's users table).
    MemberSet addedUsers;
    MemberSet reassignedUsers;

    // Run state.
    exportfile::ExportFileHeader header;
    ExportNameTables names;
    UsersTable users;                       ///< this database's, read again after users were added
    std::vector<std::string> descriptions;  ///< of the list read last, by item
    WhoCatKind descriptionKind{};
    Bytes occurrenceList;  ///< of the entry read last, when its frame had one
    std::deque<DuplicateEntry> duplicates;
    ChangeFlags changeFlags;
    bool defaultAssigneesUsed = false;
    bool defaultCategoriesUsed = false;

    // What the run met, for the messages at its end.
    std::uint32_t framesRead = 0;
    bool damaged = false;           ///< a frame was damaged, or the file held fewer frames than it said
    std::uint32_t unsettled = 0;    ///< duplicate pairs that the reconciliation could not settle
    std::uint32_t nameLookups = 0;  ///< names of the file looked up in this database's lists

private:
    /// How the loop over the frames ended.
    enum class PassEnd { EndOfFile, Cancelled, Damaged, Failed };

    PassEnd ImportEntries(FileHandle file);
    /// Adds the names of these lists, with their descriptions; ends early on a cancel.
    void ImportLists(FileHandle file, std::span<const WhoCatKind> kinds);
    /// Saves the entry read last, or queues it when this database has its stamp already.
    [[nodiscard]] bool ImportEntry(TEntry& entry, std::int64_t framePosition);
    /// An import puts its notes at the end of the notebook, in the order of the file.
    [[nodiscard]] bool PlaceBehindLastNote(TEntry& note);
    /// Gives the saved series the exclusions of the occurrence list that its frame had.
    [[nodiscard]] bool RestoreExclusions(const TEntry& entry, RecordId record);

    bool cancelled_ = false;
    /// What FindOrAddFileItem found, by list, item of the file and sameKindOnly.
    std::unordered_map<std::uint32_t, std::optional<WhoCatItem>> fileItems_;
    std::optional<TViewBatch> viewBatch_;   ///< from the name tables to the end of the pass
    FileHandle file_ = FileHandle::Closed;  ///< of the run, for the descriptions that a question shows
    TDatabaseSession* session_;
    TTransferPrompts* prompts_;
    TTransferProgress* progress_;
};

/// The working files of the rebuild, and how their users were decided, carried from one file to the next.
struct RebuildImportRequest {
    std::string path;
    TTransferProgress* progress = nullptr;
    bool* cancel = nullptr;
    /// Who is asked about a user of the file who is no member here; without one, such a user's entries are
    /// skipped.
    TTransferPrompts* prompts = nullptr;
    MemberSet addedUsers;
    MemberSet reassignedUsers;
};

/// The rebuild's entry: imports one working file without a window.
[[nodiscard]] bool ImportFromFile(TDatabaseSession& session, RebuildImportRequest& request);

}  // namespace qv
