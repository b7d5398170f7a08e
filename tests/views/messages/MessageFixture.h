#pragma once

#include "entries/DatabaseSession.h"
#include "entries/EntryBuffers.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "views/ViewDesktop.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

// Messages between the members of a network database: ANN, BOB and CY, open as ANN.

namespace qv {

class TMessagesFixture : public TViewDesktopTest<TNetworkDatabaseTest> {
protected:
    /// The message is written by `from`, one minute after the one before, to the members `to`, and kept by
    /// the writer and every recipient; those in `read` have read it. The database is open as ANN again
    /// afterwards.
    RecordId Send(std::string_view from, std::initializer_list<MemberNumber> to, std::string_view text,
                  std::initializer_list<MemberNumber> read = {})
    {
        if (!station_.OpenAs(from))
            return 0;
        SetNow(kTestNow.WithMinute(9 * kMinutesPerHour + ++sent_));
        const MemberNumber writer = gMemberNumber;
        const RecordId record = AddEntry(EntryType::Message, text, [&](EntryBuffers& entry) {
            entry.whoCat.kept.Add(MemberBit(writer));
            for (const MemberNumber member : to) {
                entry.whoCat.recipients.members.Add(MemberBit(member));
                entry.whoCat.kept.Add(MemberBit(member));
            }
            for (const MemberNumber member : read)
                entry.whoCat.read.Add(MemberBit(member));
        });
        return station_.OpenAs("ANN") ? record : 0;
    }

private:
    int sent_ = 0;
};

}  // namespace qv
