// clang-format off: before Qt, whose keyword macros would rewrite the entries' names.
#include "search/ViewSearch.h"
// clang-format on

#include "entries/SessionServices.h"
#include "entries/kinds/FieldCode.h"
#include "storage/settings/Profile.h"
#include "views/messages/MessageFixture.h"
#include "views/messages/MessageLayout.h"
#include "views/messages/MessageModes.h"
#include "views/messages/MessagesView.h"
#include "views/pane/ViewPane.h"

#include <QTest>

#include <algorithm>

namespace qv {
namespace {

// Opens real message views on the desktop over the messages that the base fixture sends, and reads
// back what their first pane shows.
class MessagesView : public TMessagesFixture {
protected:
    // Hands the new view to the desktop and does not delete it. It may be called more than once in
    // a test, which gives independent views side by side.
    TMessagesView* Open()
    {
        auto* view = new TMessagesView;
        desktop_.addSubWindow(view);
        view->resize(700, 500);
        view->show();
        return view;
    }

    static TViewPane& PaneOf(TMessagesView& view) { return *view.Panes().front().pane; }

    // The pane is refreshed and filled before its records are read, so the result reflects the
    // database now and not the last painting. A failed fill is reported but does not end the test.
    static std::vector<RecordId> Shown(TMessagesView& view)
    {
        TViewPane& pane = PaneOf(view);
        pane.Refresh(false, true);
        EXPECT_TRUE(pane.Fill());
        return ShownRecords(pane);
    }

    static bool HasColumn(TMessagesView& view, FieldCode field)
    {
        const auto& table = PaneOf(view).ColumnTable();
        return std::ranges::any_of(table, [&](const ColumnSlot& slot) { return slot.field == field; });
    }
};

TEST_F(MessagesView, ShowsEachOfTheMembersListsNewestFirstWithItsPeopleAndTitle)
{
    // Each message is stamped a minute after the one before, from 9:01 on, and that gives the
    // expected order: the one from CY at 9:02 stands before the one from BOB at 9:01. The third is
    // already read by ANN, so it belongs to the history alone, and the last, between BOB and CY,
    // must appear in none of her lists.
    const RecordId unread = Send("BOB", {kAnn}, "lunch?");
    const RecordId newer = Send("CY", {kAnn, kBob}, "the minutes");
    const RecordId read = Send("BOB", {kAnn}, "the report", {kAnn});
    const RecordId sent = Send("ANN", {kCy}, "thanks");
    const RecordId others = Send("BOB", {kCy}, "between them");
    // Send returns 0 when a member's station cannot be opened, so the lists are compared only if
    // every message exists.
    ASSERT_TRUE(unread && newer && read && sent && others);

    TMessagesView* view = Open();
    const struct {
        CommandId command;
        std::vector<RecordId> shown;
        const char* title;
        FieldCode people;
        StringId searchItem;
    } cases[] = {
        {CommandId::IncomingMessages,
         {newer, unread},
         "Incoming Messages",
         field::kOwner,
         StringId::SearchBySenderItem},
        {CommandId::OutgoingMessages,
         {sent},
         "Outgoing Messages",
         field::kRecipients,
         StringId::SearchByRecipientItem},
        {CommandId::SavedMessages,
         {read},
         "Incoming Messages History",
         field::kOwner,
         StringId::SearchBySenderItem},
    };
    // One view goes through all the lists, so each command must also undo the one before: the
    // rows, title, menu mark, first column and search item all change together.
    for (const auto& [command, shown, title, people, searchItem] : cases) {
        view->ViewMenuCommand(command);
        EXPECT_EQ(Shown(*view), shown) << title;
        EXPECT_EQ(view->windowTitle(), QString::fromLatin1(title));
        EXPECT_TRUE(view->IsCommandOn(command)) << title;
        // Counts the marks over all modes, since a mark left on the previous list would not show
        // in the check above.
        EXPECT_EQ(std::ranges::count_if(MessageModes(),
                                        [&](const MessageMode& m) { return view->IsCommandOn(m.command); }),
                  1);
        EXPECT_EQ(PaneOf(*view).ColumnTable().front().field, people) << title;
        EXPECT_EQ(view->AssigneeItemLabel(), searchItem) << title;
    }
    const struct {
        FieldCode field;
        const char* title;
    } titles[] = {{field::kOwner, "From"},        {field::kRecipients, "Mail To"},
                  {field::kDate, "Date Created"}, {field::kCreated, "Date Created"},
                  {field::kUrgent, "Urgent"},     {field::kModified, "Modified On"}};
    // Asked while the view still shows the history, the last list of the loop. The names of both
    // people columns are available there, though only the sender's column leads the table.
    for (const auto& [code, title] : titles)
        EXPECT_EQ(view->GetFieldName(code), QString::fromLatin1(title)) << code;
}

TEST_F(MessagesView, AnyNewEntryInTheViewIsANewMessage)
{
    std::vector<CommandId> run;
    // The runner holds a reference to the local list, so it is taken out again before the test
    // returns.
    SetViewCommandRunner([&](CommandId command) { run.push_back(command); });
    TMessagesView* view = Open();
    view->NewEntry(PaneOf(*view), 9 * kMinutesPerHour);
    // With or without a time of day the same command runs, unlike a view where the time would
    // choose the kind of entry.
    view->NewEntry(PaneOf(*view), std::nullopt);
    SetViewCommandRunner({});
    EXPECT_EQ(run, (std::vector<CommandId>{CommandId::NewMessage, CommandId::NewMessage}));
}

TEST_F(MessagesView, AMessageReadInIncomingMovesToTheHistory)
{
    const RecordId message = Send("BOB", {kAnn}, "call me");
    ASSERT_NE(message, 0);
    TMessagesView* incoming = Open();
    TMessagesView* history = Open();
    history->ViewMenuCommand(CommandId::SavedMessages);
    ASSERT_EQ(Shown(*incoming), std::vector<RecordId>{message});
    ASSERT_TRUE(Shown(*history).empty());

    // Changing the entry in the database does not by itself tell the views. The saved entry is
    // read back and passed to each of them, and then each is refreshed: the same change takes the
    // message out of one list and puts it in the other.
    ASSERT_TRUE(ChangeEntry(message, [&](EntryBuffers& entry) { entry.whoCat.read.Add(MemberBit(kAnn)); }));
    TEntry saved = ReadEntry(message);
    for (TMessagesView* view : {incoming, history}) {
        ASSERT_TRUE(view->EntryChanged(&saved));
        view->RefreshIfDirty(true);
    }
    EXPECT_TRUE(Shown(*incoming).empty());
    EXPECT_EQ(Shown(*history), std::vector<RecordId>{message});

    // One read at another workstation joins the history when the view is brought up to date.
    const RecordId later = Send("CY", {kAnn}, "and me");
    ASSERT_NE(later, 0);
    ASSERT_TRUE(ChangeEntry(later, [&](EntryBuffers& entry) { entry.whoCat.read.Add(MemberBit(kAnn)); }));
    // No EntryChanged call comes before this one, so the refresh alone has to find the message. It
    // was sent a minute after the first and therefore stands above it.
    history->RefreshIfDirty(true);
    EXPECT_EQ(Shown(*history), (std::vector<RecordId>{later, message}));
}

TEST_F(MessagesView, KeepsItsListColumnsAndLinesAndIgnoresAnUnknownList)
{
    TProfile profile(Path("ANN.INI"));
    // The list, the time column and the line count are all set before saving, so the second view
    // can only have them from the profile.
    TMessagesView* saved = Open();
    saved->ViewMenuCommand(CommandId::OutgoingMessages);
    saved->ToggleTimeOnList();
    PaneOf(*saved).SetLinesPerEntry(4);
    ASSERT_TRUE(saved->SaveSettings(profile, "View3", false));

    TMessagesView* restored = Open();
    restored->LoadSettings(profile, "View3");
    EXPECT_EQ(restored->Flags(), saved->Flags());
    EXPECT_EQ(restored->windowTitle(), QStringLiteral("Outgoing Messages"));
    EXPECT_EQ(PaneOf(*restored).LinesPerEntry(), 4);
    EXPECT_TRUE(HasColumn(*restored, field::kOnList));
    // The search must follow the restored list too, or the title would name one list while the
    // rows came from another.
    EXPECT_TRUE(restored->Search()->filter.Kind() == FilterKind::Outgoing);

    profile.SetSection("View3");
    // Overwrites the stored list with a number outside 0 to 2. The view is moved to the history
    // first, so staying there shows that the number was ignored and that the Outgoing saved
    // earlier did not come back.
    ASSERT_TRUE(profile.WriteInt("Sort", 3));
    restored->ViewMenuCommand(CommandId::SavedMessages);
    restored->LoadSettings(profile, "View3");
    EXPECT_TRUE(restored->IsCommandOn(CommandId::SavedMessages));
    EXPECT_TRUE(restored->Search()->filter.Kind() == FilterKind::History);
}

TEST_F(MessagesView, ComingToTheFrontClearsTheNewMessageIndicatorButNotAsAnIcon)
{
    // Counts only the calls that turn the flag off; turning it on adds nothing.
    struct TIndicator : TFrame {
        void SetNewMessageFlag(bool on) override { cleared += on ? 0 : 1; }
        int cleared = 0;
    } indicator;
    // The indicator lives on this test's stack, so the real frame must be put back before the end.
    // The checks below are EXPECTs, which do not return early and skip that.
    TFrame* const frame = session_.services.frame;
    session_.services.frame = &indicator;

    TMessagesView* view = Open();
    view->Activate(true);
    EXPECT_EQ(indicator.cleared, 1);
    view->Activate(true);  // already the active view
    EXPECT_EQ(indicator.cleared, 1);

    // Activation while minimized leaves the count at 1. Restoring the window, which is still the
    // active one, then clears the flag without another Activate call.
    view->Activate(false);
    view->showMinimized();
    view->Activate(true);
    EXPECT_EQ(indicator.cleared, 1);
    view->showNormal();
    EXPECT_EQ(indicator.cleared, 2);

    view->Activate(false);
    session_.services.frame = frame;
}

}  // namespace
}  // namespace qv
