#pragma once

#include "entries/people/WhoCatTraits.h"
#include "entries/sets/StoredSets.h"
#include "storage/FixedText.h"
#include "storage/Password.h"

namespace qv {

class TDatabaseSession;

enum class MemberOption : std::uint16_t {
    ExplicitDefaultSearch = 0x01,  ///< clear: the default search holds every assignee
};

/// What a database keeps for one member.
struct MemberRecord {
    static constexpr std::size_t kStoredSize = 440;

    TerminatedText<13> loginName;
    StoredPassword password;  ///< kept equal to the user's login password
    std::array<std::uint8_t, 4> unused22{};

    /// The assignees that it takes in, and the categories that it leaves out, so that a new category is in.
    WhoCatBitmap defaultSearch;
    WhoCatBitmap defaultAssignment;

    MemberNumber number = kPublicMember;
    ShortId record = 0;      ///< this record's own number
    std::uint16_t slot = 0;  ///< in the users table
    Flags<MemberOption> options;

    // The member's own entry sets.
    ShortId personalCategorySet = 0;  ///< the entries that carry one of the member's personal categories
    ShortId defaultAssigneeResult = 0;
    ShortId spareSet390 = 0;
    ShortId defaultCategoryResult = 0;
    ShortId spareSet394 = 0;

    ShortId usageCounters = 0;

    // In the order of KindsIn(kPersonalKinds).
    std::array<ShortId, 4> personalLists{};
    std::array<ShortId, 4> personalTables{};

    ShortId spareSet414 = 0;
    std::array<std::uint8_t, 8> unused416{};
    std::array<ShortId, 3> unused424{kNoShortId, kNoShortId, kNoShortId};
    std::array<std::uint8_t, 10> unused430{};

    bool HasExplicitDefaultSearch() const { return options.Has(MemberOption::ExplicitDefaultSearch); }

    /// Where this member finds a list, personal or shared, and the table of its items' entry sets.
    RecordId ListRecord(WhoCatKind kind) const;
    SetTablePlace ItemTable(WhoCatKind kind) const;

    void Fields(auto& io)
    {
        io(loginName, password, unused22, defaultSearch, defaultAssignment, number, record, slot, options,
           personalCategorySet, defaultAssigneeResult, spareSet390, defaultCategoryResult, spareSet394,
           usageCounters, personalLists, personalTables, spareSet414, unused416, unused424, unused430);
    }
};

/// Any member's record, with nothing else loaded or reported. Error::FileCorrupted when it was never written
/// or holds a number that cannot be right.
std::optional<MemberRecord> ReadMemberRecord(TDatabase& database, RecordId record, LockType lock);
[[nodiscard]] bool WriteMemberRecord(TDatabase& database, const MemberRecord& member);

/// Reads session.member and that member's personal lists, and fills the default search. A failure is
/// reported, changes neither and leaves no lock. gMemberNumber is the caller's to set.
[[nodiscard]] bool LoadMemberRecord(TDatabaseSession& session, RecordId record, LockType lock);

/// Fills the default search of session.member and writes it.
[[nodiscard]] bool SaveMemberRecord(TDatabaseSession& session);

/// Makes the default search of session.member take in every assignee, unless it was set explicitly.
void FillDefaultSearch(TDatabaseSession& session);

}  // namespace qv
