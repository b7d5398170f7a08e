/*
 * Drives the entry dialog with simulated keys and mouse clicks against an open database, then
 * compares what the widgets show, what the entry in memory holds and what a fresh read from
 * storage returns. The dialogs work directly on the fixture's entry_ and opened_, so a save shows
 * up there as a record number or a changed field. Tests that open several dialogs in turn replace
 * entry_ with a fresh TEntry in between. Windows that a dialog opens on top of itself are answered
 * by a TWhenShown, which has to exist before the action that opens them. The messages shown to the
 * user are collected by user_ and read back with TakeTexts.
 */
#include "editing/ui/entry/EntryDialog.h"

#include "editing/entry/EntryForm.h"
#include "editing/entry/EntryOpening.h"
#include "editing/ui/editor/TextEditor.h"
#include "editing/ui/entry/TextInputDialog.h"
#include "entries/Now.h"
#include "platform/Faults.h"
#include "storage/Scoped.h"
#include "storage/userdef/Preferences.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/EntryDialogs.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "widgets/calendar/DateSelection.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::IsEmpty;

// The last number counts minutes from midnight: 9 * 60 = 540 is 9:00. The tests build other times
// the same way, such as 600 for 10:00 and 840 for 14:00.
constexpr PackedDateTime kToday{2031, 3, 12, 9 * 60};

class EntryDialogTest : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        // A fixed clock makes the day of a new entry and the stamp of a logged call predictable. A
        // test may move gNow on, as the one for the phone dialer does.
        gNow = kToday;
    }

    /// Opens the dialog as the launcher would, shown and active.
    std::unique_ptr<TEntryDialog> Open(const EditRequest& request)
    {
        return OpenEntryDialog(entry_, opened_, request);
    }

    TNoOpenQuestions questions_;
    // The dialogs are locals of the test bodies and so are gone before these two members are
    // destroyed.
    TEntry entry_{session_};
    OpenedEntry opened_;
};

TEST_F(EntryDialogTest, ANewAppointmentIsATimeATextAndOk)
{
    // No record is named, so this is a new entry, and its day is already filled in from the pinned
    // clock. The focus therefore starts at the time.
    const auto dialog = Open({.type = EntryType::Schedule});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Adding Schedule"));
    QWidget* start = Find(*dialog, "start");
    ASSERT_EQ(QApplication::focusWidget(), start) << "the day is there already";

    QTest::keyClicks(start, QStringLiteral("10am"));
    // Alt+T is the shortcut of the text field. Using it here also ends the editing of the start
    // time by moving the focus away.
    QTest::keyClick(start, Qt::Key_T, Qt::AltModifier);
    auto* text = Find<TTextEditor>(*dialog, "text");
    ASSERT_EQ(QApplication::focusWidget(), text);
    QTest::keyClicks(text, QStringLiteral("Dentist"));  // over the selected "Unspecified."
    // Ctrl+Enter inside the text does the work of OK, so the whole entry is made without the
    // mouse.
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);

    ASSERT_TRUE(dialog->Saved());
    ASSERT_NE(entry_.recordId, 0);
    const TEntry stored = ReadEntry(entry_.recordId);
    EXPECT_EQ(stored.buffers.text, "Dentist");
    // 10am is minute 10 * 60 = 600 of the pinned day; the 9:00 of the clock must not remain as the
    // start.
    EXPECT_EQ(stored.Header().mainDate, kToday.WithMinute(600));
}

TEST_F(EntryDialogTest, AFieldIsCheckedWhenTheFocusGoesToAnotherFieldAndAgainAtOk)
{
    // Starts at 840, which is 14:00, and has no length. Every end time typed below is read against
    // that start.
    const RecordId record = AddEntry(EntryType::Schedule, "review", [](EntryBuffers& buffers) {
        buffers.header.mainDate = PackedDateTime{2031, 3, 20, 840};
        buffers.header.schedule.end = ScheduleFields::EndAfter(0);
    });
    const auto dialog = Open({.record = record});
    auto* end = Find<QLineEdit>(*dialog, "end");

    Retype(end, "3:00");
    QTest::keyClick(end, Qt::Key_Tab);
    EXPECT_EQ(end->text(), QStringLiteral("3:00pm")) << "after 14:00, 3:00 is in the afternoon";
    // From 14:00 to 15:00 is 60 minutes. The entry in memory has the new length as soon as the
    // field is left, before OK.
    EXPECT_EQ(entry_.Header().schedule.Length(), 60);

    // Going to OK checks nothing; OK itself does, and stays open on the field.
    Retype(end, "13:00");
    OkButton(*dialog)->setFocus();
    EXPECT_EQ(end->text(), QStringLiteral("13:00"));
    EXPECT_TRUE(user_.TakeTexts().empty());
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
    // 13:00 is an hour before the start at 14:00, so it can be read as a time but is refused as an
    // end. The check above found no messages yet, which makes this one the work of OK alone.
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("End time must follow start time."));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), end);
    EXPECT_FALSE(dialog->Saved());
}

TEST_F(EntryDialogTest, ANoticeThatCannotBeReadIsPutBackAndTheNextOneIsChecked)
{
    const auto dialog = Open({.type = EntryType::Task});
    auto* notice = Find<QComboBox>(*dialog, "notice");
    QWidget* alarm = Find(*dialog, "alarm");
    // No amount or unit can be read from this, so leaving the box puts back the "No" it held
    // before.
    Retype(notice, "soon");
    alarm->setFocus();
    EXPECT_EQ(notice->currentText(), QStringLiteral("No"));
    // The second value shows that the check still works after a refused one. The short form is
    // read as two weeks and written out in full in the box.
    Retype(notice, "2 w");
    alarm->setFocus();
    EXPECT_EQ(notice->currentText(), QStringLiteral("2 Weeks"));
    // The entry must hold the amount with its unit, not merely show the right words.
    EXPECT_EQ(entry_.Header().advanceNotice, AdvanceNotice(2, DateUnit::Weeks));
}

TEST_F(EntryDialogTest, OkStaysOnAPriorityThatCannotBeRead)
{
    const auto dialog = Open({.type = EntryType::Task});
    auto* priority = Find(*dialog, "priority");
    Retype(priority, "Q7");
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
    EXPECT_THAT(user_.TakeTexts(),
                testing::ElementsAre(testing::StartsWith("Allowed priority formats are\r\n")));
    EXPECT_TRUE(dialog->isVisible());
    // The field may be a widget with an editor inside it that takes the focus. isAncestorOf does
    // not count the widget itself, so both cases are asked for.
    EXPECT_TRUE(priority->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == priority);
    EXPECT_FALSE(dialog->Saved());
}

// Follows Esc through its steps: with a selection it drops that, in an unchanged text it moves to
// OK, in a changed text it asks first, and outside the text it cancels the dialog.
TEST_F(EntryDialogTest, EscLeavesTheTextForOkAndAsksOnlyAfterAChange)
{
    const auto dialog = Open({.type = EntryType::Note});
    auto* text = Find<TTextEditor>(*dialog, "text");
    ASSERT_EQ(QApplication::focusWidget(), text);
    ASSERT_TRUE(text->HasSelection()) << "typing replaces \"Unspecified.\"";
    QTest::keyClick(text, Qt::Key_Escape);  // drops the selection
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), OkButton(*dialog)) << "no question for an unchanged text";
    EXPECT_TRUE(user_.TakeTexts().empty());

    text->setFocus();
    // One typed character is enough to make the text count as changed, so the next Esc has to ask.
    QTest::keyClicks(text, QStringLiteral("x"));
    QTest::keyClick(text, Qt::Key_Escape);  // and No
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre("Exit Text Field?"));
    EXPECT_EQ(QApplication::focusWidget(), text);

    // The key is sent to the button itself, although the answer No has left the focus in the text.
    QTest::keyClick(OkButton(*dialog), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible()) << "Esc outside the text is Cancel";
    EXPECT_FALSE(dialog->Saved());
}

TEST_F(EntryDialogTest, GrowingTheTextHidesTheFieldsUntilItShrinksOrOkRefuses)
{
    const auto dialog = Open({.type = EntryType::Schedule});
    auto* text = Find<TTextEditor>(*dialog, "text");
    QWidget* end = Find(*dialog, "end");
    text->setFocus();
    // Ctrl+G is a toggle: the first press hides the fields and leaves text and OK visible, the
    // second brings the fields back.
    QTest::keyClick(text, Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(end->isVisible());
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(OkButton(*dialog)->isVisible());
    QTest::keyClick(text, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(end->isVisible());

    // A refusal shows the field that it is about.
    QTest::keyClick(text, Qt::Key_G, Qt::ControlModifier);
    // The field is hidden at this point, so its content is set directly instead of typed. It
    // cannot be read as a time, and OK is the first to find that out.
    static_cast<QLineEdit*>(end)->setText(QStringLiteral("noon?"));
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(end->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), end);
}

TEST_F(EntryDialogTest, AnEntryThatMayOnlyBeViewedClosesWithoutSaving)
{
    const RecordId record = AddEntry(EntryType::Task, "look only");
    // Open is not used here because mayModify has to be cleared after the entry is opened and
    // before the dialog is built from it.
    const auto opening = OpenForEdit(entry_, {.record = record}, questions_);
    // std::get throws when the opening ended in anything but an opened entry, so the test cannot
    // go on with a stale opened_.
    opened_ = std::get<OpenedEntry>(opening);
    opened_.mayModify = false;
    TEntryDialog dialog(entry_, opened_, nullptr);
    dialog.show();
    EXPECT_TRUE(Find<QLineEdit>(dialog, "date")->isReadOnly());
    EXPECT_TRUE(Find<TTextEditor>(dialog, "text")->IsReadOnly());
    // Makes memory differ from storage. Without this, a save by mistake would write the same text
    // again and the last check could not notice it.
    entry_.buffers.text = "changed behind the dialog's back";
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.Saved());
    EXPECT_EQ(ReadEntry(record).buffers.text, "look only");
}

TEST_F(EntryDialogTest, StoredValuesLongerThanTheFieldsTakeAreKeptWhole)
{
    // An import may store an e-mail address of up to 100 characters, and a long last name.
    const std::string email = std::string(70, 'e') + "@example.org";
    // With 70 + 12 = 82 characters in the address and 39 in the last name, both values are long
    // enough to be cut if a field's limit were applied to stored data.
    const std::string last(39, 'L');
    const RecordId record = AddEntry(EntryType::Address, "", [&](EntryBuffers& buffers) {
        buffers.address.email = email;
        buffers.address.last = last;
        buffers.address.first = "Pat";
    });
    // Last leaves 40 - 39 = 1 character for First. The minimum raises that to two, and the stored
    // "Pat" raises it to three, which is the limit expected here.
    const auto dialog = Open({.record = record});
    // First takes what Last leaves of 40 characters, at least two, and never less than it holds.
    EXPECT_EQ(Find<QLineEdit>(*dialog, "first")->maxLength(), 3);
    // While City is empty, State may take 25 characters and not the full 27 that the two share.
    EXPECT_EQ(Find<QLineEdit>(*dialog, "state")->maxLength(), 25);
    auto* city = Find<QLineEdit>(*dialog, "city");
    Retype(city, "Springfield");
    // Leaving City brings State's limit up to date: "Springfield" has 11 letters, and 27 - 11 =
    // 16.
    QTest::keyClick(city, Qt::Key_Tab);
    EXPECT_EQ(Find<QLineEdit>(*dialog, "state")->maxLength(), 16) << "City and State share 27";
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
    ASSERT_TRUE(dialog->Saved());

    const Address stored = ReadEntry(record).buffers.address;
    // City was the only field edited. The values next to it passed through their widgets on the
    // way to storage and must come back whole.
    EXPECT_EQ(stored.email, email);
    EXPECT_EQ(stored.last, last);
    EXPECT_EQ(stored.first, "Pat");
    EXPECT_EQ(stored.city, "Springfield");
}

TEST_F(EntryDialogTest, AFailedSaveIsReportedAsAFailure)
{
    const auto dialog = Open({.type = EntryType::Note});
    QTest::keyClicks(Find<TTextEditor>(*dialog, "text"), QStringLiteral("lost?"));
    // Set only now, after the dialog is open and the text typed, so that the fault meets the write
    // made by OK.
    InjectWriteFault(1, WriteFault::FailOnce);
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
    // Cleared before the checks, so that no fault is left for later writes even if one of them
    // fails.
    ClearWriteFault();
    EXPECT_FALSE(dialog->isVisible());
    // The dialog closes after a failed save just as after a good one. Saved() is what tells the
    // caller the difference, and entry_ keeps the typed text.
    EXPECT_FALSE(dialog->Saved()) << "not an OK that stored nothing";
    EXPECT_EQ(entry_.buffers.text, "lost?") << "the text is still there to rescue";
}

TEST_F(EntryDialogTest, ThePhoneDialerListsTheNumbersAndLogsACallAtTheTop)
{
    // The dialer does not list the numbers in storage order: slot 0 is Work, slot 2 is Home and
    // slot 1 is FAX. Each number ends in the index of its slot, so the rows below show which slot
    // they came from.
    const RecordId record = AddEntry(EntryType::Address, "earlier notes", [](EntryBuffers& buffers) {
        buffers.address.first = "Pat";
        buffers.address.last = "Lee";
        buffers.address.organization = "Acme";
        buffers.address.phones[0].number = "555-0100";
        buffers.address.phones[2].number = "555-0102";
        buffers.address.phones[1].number = "555-0101";
    });
    const auto dialog = Open({.record = record, .dialer = true});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Phone Dialer"));
    EXPECT_EQ(Find<QLabel>(*dialog, "callee")->text(), QStringLiteral("Pat Lee - Acme"));
    auto* phones = Find<QListWidget>(*dialog, "phones");
    // Only the three slots that have a number get a row.
    ASSERT_EQ(phones->count(), 3);
    EXPECT_EQ(phones->item(1)->text(), QStringLiteral("Home: 555-0102")) << "Work, Home, then FAX";
    auto* number = Find<QLineEdit>(*dialog, "number");
    EXPECT_EQ(number->text(), QStringLiteral("555-0100"));

    phones->setFocus();
    // Moving to another row copies its number into the number field and selects it there.
    QTest::keyClick(phones, Qt::Key_Down);
    EXPECT_EQ(number->text(), QStringLiteral("555-0102"));
    EXPECT_EQ(number->selectedText(), number->text()) << "so that the keypad replaces it";
    QTest::mouseClick(Find<QPushButton>(*dialog, "keyHash"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>(*dialog, "keyStar"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>(*dialog, "key7"), Qt::LeftButton);
    // The first key replaced the selected 555-0102 and the next two were added after it. Without
    // the selection the keys would have joined the old number.
    EXPECT_EQ(number->text(), QStringLiteral("#*7"));
    EXPECT_TRUE(Find<QPushButton>(*dialog, "dial")->isEnabled());

    // Moves the clock from 9:00 to 14:05, so a stamp made with the time at which the dialog was
    // opened would not match the one computed below.
    gNow = kToday.WithMinute(14 * 60 + 5);
    QTest::mouseClick(Find<QPushButton>(*dialog, "logCall"), Qt::LeftButton);
    // The second stamp goes above the first, and the caret is left behind it. The words typed next
    // therefore belong to the call logged last.
    QTest::mouseClick(Find<QPushButton>(*dialog, "logCall"), Qt::LeftButton);
    QTest::keyClicks(Find<TTextEditor>(*dialog, "text"), QStringLiteral("called back"));
    QTest::mouseClick(OkButton(*dialog), Qt::LeftButton);
    ASSERT_TRUE(dialog->Saved());
    const std::string text = ReadEntry(record).buffers.text;
    // The clock has not moved since the clicks, so this gives the same stamp as the button did.
    const std::string stamp = LogCallStamp(GetPackedNow());
    EXPECT_EQ(text.substr(0, stamp.size()), stamp) << text;
    // "called back" has 11 characters and the line break makes 12. The older stamp starts on the
    // next line, and the earlier notes follow on their own line.
    EXPECT_EQ(text.substr(stamp.size(), 12), "called back\n") << "each stamp on a line of its own";
    EXPECT_NE(text.find("\nearlier notes"), std::string::npos) << text;
}

// Walks one dialog through the states of its date area: a single day, a span, a series that is
// given up, the span again and finally back to a single day.
TEST_F(EntryDialogTest, TheDateAreaHoldsADayASeriesOrASpan)
{
    const auto dialog = Open({.type = EntryType::Schedule});
    auto* date = Find<QLineEdit>(*dialog, "date");
    auto* single = Find<QRadioButton>(*dialog, "single");
    auto* recurring = Find<QPushButton>(*dialog, "recurring");
    auto* multiDay = Find<QRadioButton>(*dialog, "multiDay");
    const QString day = date->text();
    ASSERT_FALSE(day.isEmpty());
    EXPECT_TRUE(single->isChecked());

    // Choosing a span carries the day over as its begin date, moves the focus there and hides the
    // start time.
    QTest::mouseClick(multiDay, Qt::LeftButton);
    auto* begin = Find<QLineEdit>(*dialog, "beginDate");
    EXPECT_EQ(begin->text(), day);
    EXPECT_EQ(QApplication::focusWidget(), begin);
    EXPECT_FALSE(Find(*dialog, "start")->isVisible());
    EXPECT_TRUE(Find(*dialog, "endDate")->isVisible());

    // A series that is not chosen after all leaves the span as it was.
    TWhenShown cancel("", [](QWidget* recurrence) { static_cast<QDialog*>(recurrence)->reject(); });
    // The recurrence dialog opens during this click and is rejected by the handler armed above.
    // The choice must then fall back to the span and not to the single day.
    QTest::mouseClick(recurring, Qt::LeftButton);
    EXPECT_TRUE(cancel.Ran());
    // The nested window took the activation with it. The dialog has to be active again for the
    // focus moves and focus checks that follow.
    QApplication::setActiveWindow(dialog.get());
    EXPECT_TRUE(multiDay->isChecked());
    EXPECT_FALSE(single->isChecked());

    // The end's picker opens on the last day of the span, or on its first while there is none.
    Retype(begin, "3/20/2031");
    auto* endDate = Find(*dialog, "endDate");
    // An end equal to the begin date means no span yet, so the picker opens on the 20th, the first
    // day. With the end on the 23rd it opens there.
    for (const auto& [typed, opensOn] : {std::pair{"3/20/2031", PackedDateTime{2031, 3, 20}},
                                         std::pair{"3/23/2031", PackedDateTime{2031, 3, 23}}}) {
        Retype(endDate, typed);
        begin->setFocus();  // the span is taken as the end date is left
        endDate->setFocus();
        // Stays empty if no window appears or if the window is not a date picker, and the ASSERT
        // below then stops the test.
        std::optional<PackedDateTime> shown;
        TWhenShown picker("", [&](QWidget* window) {
            if (auto* selection = qobject_cast<TDateSelectionDialog*>(window))
                shown = selection->Date();
            // Rejecting the picker keeps its date out of the field, so the next round starts from
            // the typed values alone.
            static_cast<QDialog*>(window)->reject();
        });
        QTest::keyClick(endDate, Qt::Key_Down, Qt::AltModifier);
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(shown);
        EXPECT_EQ(CompareDates(*shown, opensOn), 0) << typed;
    }
    // Going back to one day takes the begin date of the span, the 20th, and not the pinned day
    // that the field showed at first.
    QTest::mouseClick(single, Qt::LeftButton);
    EXPECT_TRUE(date->isVisible());
    EXPECT_TRUE(Find(*dialog, "start")->isVisible());
    EXPECT_EQ(date->text(), QStringLiteral("Thu-Mar 20,2031")) << "the day typed as the begin date stays";
    EXPECT_EQ(QApplication::focusWidget(), date);
}

TEST_F(EntryDialogTest, TheShortFieldsOfADatedEntryFormOneColumn)
{
    for (const EntryType type : {EntryType::Schedule, EntryType::Task}) {
        const auto dialog = Open({.type = type});
        // Gives the left and right edge of a field in the dialog's own coordinates, so that fields
        // with different parents can be compared.
        const auto leftAndRight = [&](const char* name) {
            const QWidget* field = Find(*dialog, name);
            const QPoint at = field->mapTo(dialog.get(), QPoint(0, 0));
            return std::pair(at.x(), at.x() + field->width());
        };
        const auto column = leftAndRight("date");
        for (const char* name : {"start", "end", "alarm", "notice", "priority"}) {
            // The names cover both forms, and a form need not have all of these fields. findChild
            // is used because it returns null for an absent one.
            if (dialog->findChild<QWidget*>(QLatin1String(name)) == nullptr)
                continue;
            EXPECT_EQ(leftAndRight(name), column)
                << name << " in the form of type " << static_cast<int>(type);
        }
        dialog->reject();
        // The edit is released and entry_ replaced before the next form is opened, as both rounds
        // share the fixture's members.
        ReleaseEdit(entry_, opened_);
        entry_ = TEntry(session_);
    }
}

TEST_F(EntryDialogTest, NotesAndAddressesShowTheirFollowUp)
{
    // The last case has no date at all, and its label must be empty.
    const struct {
        EntryType type;
        PackedDateTime date;
        const char* shown;
    } cases[] = {
        {EntryType::Note, PackedDateTime{2031, 3, 20, kNoTime}, "Thu-Mar 20,2031"},
        {EntryType::Address, PackedDateTime{2031, 4, 1, kNoTime}, "Tue-Apr 1,2031"},
        {EntryType::Note, PackedDateTime{}, ""},
    };
    for (const auto& c : cases) {
        const RecordId record =
            AddEntry(c.type, "call back", [&](EntryBuffers& buffers) { buffers.header.mainDate = c.date; });
        // Each round needs a fresh entry, since the one before still holds the data of the record
        // shown last.
        entry_ = TEntry(session_);
        const auto dialog = Open({.record = record});
        EXPECT_EQ(Find<QLabel>(*dialog, "followUpDate")->text(), QString::fromLatin1(c.shown));
        dialog->reject();
        ReleaseEdit(entry_, opened_);
    }
}

TEST_F(EntryDialogTest, AnOccurrenceSplitOffItsSeriesDoesNotConflictWithIt)
{
    // A weekly series from 10:00 to 11:00, starting on March 3. The 17th, two weeks later, is one
    // of its days.
    const RecordId series = AddEntry(EntryType::Schedule, "weekly", [](EntryBuffers& buffers) {
        buffers.header.mainDate = PackedDateTime{2031, 3, 3, 600};
        buffers.header.schedule.end = ScheduleFields::EndAfter(60);
        buffers.recurrence = {RecurrencePattern(RecurrenceKind::Weekly, 0, 0x02), PackedDateTime{2031, 3, 3},
                              MaxDate};
    });
    // Answers the question of which part of the series to edit with the single occurrence on March
    // 17.
    struct TOneOccurrence : TNoOpenQuestions {
        std::optional<OccurrenceChoice> AskOccurrence(const TEntry&, PackedDateTime) override
        {
            return OccurrenceChoice{.scope = OccurrenceChoice::Scope::SingleOccurrence,
                                    .date = PackedDateTime{2031, 3, 17}};
        }
    } single;
    Flags<DisplayOption> options = gDisplayOptions;
    options.Set(DisplayOption::FindConflicts);
    // The option is global, so it is switched on for this test only; the scoped value puts the old
    // options back.
    const TScopedValue findConflicts(gDisplayOptions, options);
    auto opening = OpenForEdit(entry_, {.record = series}, single);
    opened_ = std::get<OpenedEntry>(opening);
    // No window is expected. If one does appear, it is rejected so that the click on OK can
    // return, and Ran() reports it.
    TWhenShown conflicts("", [](QWidget* box) { static_cast<QDialog*>(box)->reject(); });
    TEntryDialog dialog(entry_, opened_, nullptr);
    dialog.show();
    // The occurrence is saved at its old time, so it overlaps its own place in the series
    // completely. A search that still counted that place would report a conflict.
    QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    EXPECT_FALSE(conflicts.Ran()) << "the occurrence that it replaces is no conflict";
    EXPECT_TRUE(dialog.Saved());
    ReleaseEdit(entry_, opened_);
}

TEST_F(EntryDialogTest, ANewMessageAsksForItsSubjectFirst)
{
    // Covers a subject that is given, one that is left empty and one that is typed but then
    // cancelled. Only the first may reach the text.
    const struct {
        bool answered;
        const char* subject;
        std::string text;  // after typing "Bring slides", over "Unspecified." when there is no subject
    } cases[] = {
        {true, "Lunch", "Lunch\n\nBring slides"},
        {true, "", "Bring slides"},
        {false, "Lunch", "Bring slides"},
    };
    for (const auto& c : cases) {
        entry_ = TEntry(session_);
        TWhenShown answer("textInput", [&](QWidget* prompt) {
            EXPECT_EQ(prompt->windowTitle(), QStringLiteral("New Message"));
            EXPECT_THAT(test::CheckDialog(static_cast<QDialog*>(prompt)), IsEmpty());
            auto* field = Find<QLineEdit>(*prompt, "answer");
            EXPECT_EQ(field->maxLength(), 80);
            QTest::keyClicks(field, QString::fromLatin1(c.subject));
            QTest::keyClick(field, c.answered ? Qt::Key_Return : Qt::Key_Escape);
        });
        const auto dialog = Open({.type = EntryType::Message});
        // Runs the event loop until the prompt has been shown and answered; the typing below must
        // not start earlier.
        QTRY_VERIFY(answer.Ran());
        auto* text = Find<TTextEditor>(*dialog, "text");
        QTRY_COMPARE(QApplication::focusWidget(), text);
        QTest::keyClicks(text, QStringLiteral("Bring slides"));
        EditorTextInfo info;
        // Reads the text out of the editor without saving the entry. With a subject it is "Lunch",
        // a blank line and the typed words; in the other cases the typed words stand alone.
        ASSERT_EQ(text->SaveText(info), SaveResult::Stored);
        EXPECT_EQ(info.text, c.text) << c.subject << " " << c.answered;
        dialog->reject();
    }

    // A message that has a text already, as a reply has, goes straight to it.
    entry_ = TEntry(session_);
    entry_.InitNew(EntryType::Message);
    entry_.buffers.text = "> quoted";
    // The reply is put together by hand, with its text in place before the dialog is built,
    // because that text decides whether the subject is asked for.
    opened_ = {.form = EntryForm::Message};
    TEntryDialog reply(entry_, opened_, nullptr);
    reply.show();
    // Gives a prompt that comes up through the event loop the time to appear. Without the wait the
    // next check would pass too early.
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(EntryDialogTest, EveryFormIsWorkableFromTheKeyboard)
{
    // Of the forms below, the new message asks for a subject when it opens. Rejecting that prompt
    // lets the check reach the form itself.
    TWhenShown noSubject("textInput", [](QWidget* prompt) { static_cast<QDialog*>(prompt)->reject(); });
    for (const EntryType type :
         {EntryType::Schedule, EntryType::Task, EntryType::Address, EntryType::Note, EntryType::Message}) {
        entry_ = TEntry(session_);
        const auto dialog = Open({.type = type});
        EXPECT_THAT(test::CheckDialog(dialog.get()), IsEmpty()) << static_cast<int>(type);
        // isVisibleTo asks whether the widget would show if the dialog did, so the answer depends
        // on the widget's own hiding.
        EXPECT_FALSE(Find(*dialog, "rights")->isVisibleTo(dialog.get())) << "rights need a shared database";
    }
    // The dialer is opened on a stored address that has a number to list.
    const RecordId address = AddEntry(
        EntryType::Address, "", [](EntryBuffers& buffers) { buffers.address.phones[0].number = "555-0100"; });
    entry_ = TEntry(session_);
    const auto dialer = Open({.record = address, .dialer = true});
    EXPECT_THAT(test::CheckDialog(dialer.get()), IsEmpty());
    dialer->reject();
    ReleaseEdit(entry_, opened_);

    entry_ = TEntry(session_);
    const auto multiple = Open({.type = EntryType::Multiple, .multipleModify = true});
    EXPECT_EQ(multiple->windowTitle(), QStringLiteral("Modify Multiple Entries"));
    EXPECT_EQ(QApplication::focusWidget(), Find(*multiple, "text")) << "the generic form starts at the text";
    EXPECT_THAT(test::CheckDialog(multiple.get()), IsEmpty());
}

}  // namespace
}  // namespace qv
