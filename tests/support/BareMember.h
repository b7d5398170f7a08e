#pragma once

#include "entries/DatabaseSession.h"
#include "storage/LockTable.h"
#include "storage/Scoped.h"
#include "support/Sandbox.h"

namespace qv {

inline WhoCatBitmap Selection(const std::vector<WhoCatItem>& items)
{
    WhoCatBitmap selection;
    for (const WhoCatItem item : items)
        WhoCatSetBit(selection, item);
    return selection;
}

/// An active view with a search, and a second one behind it.
class TTwoViews : public TViews {
public:
    WhoCatCriteria* ActiveCriteria() override { return &active; }
    void ForEachCriteria(const std::function<void(WhoCatCriteria&)>& visit) override
    {
        visit(active);
        visit(other);
    }

    WhoCatCriteria active;
    WhoCatCriteria other;
};

/// The bare files of a network database with empty lists, in which the Supervisor has nothing but a member
/// record.
class TBareMemberTest : public TSandbox {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDatabaseFiles(database_, path_) && OpenDatabaseFiles(database_, path_));
        session_.header.SetName("TEST");
        session_.header.options.Set(DatabaseOption::Network);
        session_.services.views = &views_;

        MemberRecord& member = session_.member;
        member.number = kSupervisorMember;
        member.record = Allocate(RecordTypeCode::MemberRecord);
        for (std::size_t i = 0; const WhoCatKind kind : KindsIn(kPersonalKinds)) {
            member.personalLists[i] = Allocate(TraitsOf(kind).type);
            member.personalTables[i++] = Allocate(TraitsOf(kind).tableType);
        }
        ASSERT_TRUE(SaveMemberRecord(session_));
    }

    void TearDown() override { EXPECT_THAT(gLockTable.Records(), testing::IsEmpty()); }

    ShortId Allocate(RecordTypeCode type)
    {
        return static_cast<ShortId>(AllocateRecord(database_, type).value());
    }

    /// Opens the same files for the same member, as another workstation would.
    [[nodiscard]] bool Join(TDatabaseSession& other) const
    {
        other.header = session_.header;
        return OpenDatabaseFiles(other.engine, path_) &&
               LoadMemberRecord(other, session_.member.record, LockType::Read);
    }

    const std::string path_ = Path("TEST");
    const TScopedValue<MemberNumber> memberNumber_{gMemberNumber, kSupervisorMember};
    TTwoViews views_;
    TDatabaseSession session_;
    TDatabase& database_ = session_.engine;
    TWhoCatLists& lists_ = session_.lists;
};

}  // namespace qv
