/*
 * Drives a window of typed entry fields with simulated keys and clicks, and checks what each reads
 * from its text, what it shows afterwards and how it refuses text it cannot read. The TypedFields
 * fixture fixes the clock, builds the fields and finds them by name. Type() enters text, and a
 * getter such as GetDate() then parses it. The getters mostly take the caller's variable in and
 * out: a date keeps the minute it came with, and a refusal leaves the variable alone. The beeps
 * and boxes recorded in user_ tell how a refusal reached the user.
 */
#include "entries/Now.h"
#include "platform/Clock.h"
#include "storage/userdef/Preferences.h"
#include "support/Sandbox.h"
#include "widgets/HelpDialog.h"
#include "widgets/fields/Fields.h"
#include "widgets/pictures/BitmapButton.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {
namespace {

// The expected values below are worked out from this moment, 12 March 2031 at 9:00, so moving it
// changes them. For example, "fri" is 14 March, and "+15 min" with no time shown gives minute 555.
constexpr PackedDateTime kWednesday{2031, 3, 12, 9 * kMinutesPerHour};

// Sets gNow and the clock together so that they cannot disagree. Minute() counts from midnight and
// is split for LocalTime: 540 becomes hour 9, minute 0.
void SetNow(PackedDateTime now)
{
    gNow = now;
    SetClock(LocalTime{now.Year(), now.Month(), now.Day(), now.Minute() / kMinutesPerHour,
                       now.Minute() % kMinutesPerHour});
}

/// A window of typed fields, each found by its name as a dialog's test would find it.
class TypedFields : public TSandbox {
protected:
    // The initialisers of picker_ and timePicker_ run before this body, so both buttons exist when
    // the date and time fields receive them.
    TypedFields()
    {
        SetNow(kWednesday);
        auto* layout = new QVBoxLayout(&window_);
        // Adding a widget to the layout makes it a child of window_, which then owns it and lets
        // Find() reach it.
        for (QWidget* field : std::initializer_list<QWidget*>{
                 Named(new TDateEdit(nullptr, picker_), "date"),
                 Named(new TTimeEdit(nullptr, timePicker_), "time"), Named(new TDurationEdit, "duration"),
                 Named(new TNumberEdit, "number"), Named(new TDecimalEdit, "decimal"),
                 Named(new TDateIntervalEdit, "dateInterval"), Named(new TTimeIntervalEdit, "timeInterval"),
                 Named(new TPhoneEdit(31), "phone"), Named(new TPriorityEdit, "priority"), picker_,
                 timePicker_})
            layout->addWidget(field);
        window_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }
    // These globals outlive a test, so they go back to their defaults here. Clearing gDialer also
    // drops the callback of the dialling test, which refers to a local string of that test.
    ~TypedFields() override
    {
        gPreferences = {};
        gNow = {};
        SetClock(std::nullopt);
        TPhoneEdit::gDialer = {};
    }

    template <class Field>
    Field& Find(const char* name)
    {
        // findChild matches the type as well as the name, so a wrong Field gives null too. A base
        // class matches, which the picker test uses with TFieldEdit.
        auto* field = window_.findChild<Field*>(QLatin1String(name));
        EXPECT_NE(field, nullptr) << name;
        return *field;
    }

    /// Types into the field as the user would, over what it shows.
    template <class Field>
    Field& Type(const char* name, const char* text)
    {
        Field& field = Find<Field>(name);
        field.setFocus();
        field.selectAll();
        // Deleting is a step of its own so that an empty text still clears the field: keyClicks
        // sends no key for it.
        QTest::keyClick(&field, Qt::Key_Delete);
        QTest::keyClicks(&field, QLatin1String(text));
        return field;
    }

    QWidget window_;
    QPushButton* picker_ = Named(new QPushButton(QStringLiteral("&Calendar")), "datePicker");
    TBitmapButton* timePicker_ = Named(MakePickerButton(FieldKind::Time), "timePicker");
};

// Each round puts 1 April back as the held date, because signed amounts count from it: "+3 d"
// gives 4 April, while "3 d" counts from today and gives 15 March. The minute 600 passed in comes
// through unchanged. An empty text or "none" sets the year to 0 and keeps month and day.
TEST_F(TypedFields, ReadTypedDatesIntoTheDateTheyHold)
{
    const PackedDateTime held{2031, 4, 1, 600};
    // The 90-day limit is met exactly: 12 December 2030 lies 90 days before today and counts as
    // past. 5 December 2030 would lie 97 days back, so "12/5" goes to 2031.
    const struct {
        const char* text;
        PackedDateTime expected;
    } cases[] = {
        {"next fri", {2031, 3, 21, 600}},  {"tom", {2031, 3, 13, 600}},
        {"fri", {2031, 3, 14, 600}},       {"+3 d", {2031, 4, 4, 600}},
        {"3 d", {2031, 3, 15, 600}},       {"-1 wk", {2031, 3, 25, 600}},
        {"12/5", {2031, 12, 5, 600}},      {"dec 12", {2030, 12, 12, 600}},
        {"2/29/2032", {2032, 2, 29, 600}}, {"", {0, 4, 1, 600}},
        {"none", {0, 4, 1, 600}},
    };
    // Without a year a date lies within 90 days before today (as 12 Dec does) or else ahead (as 5 Dec).
    for (const auto& [text, expected] : cases) {
        auto& field = Find<TDateEdit>("date");
        field.SetDate(held);
        Type<TDateEdit>("date", text);
        PackedDateTime date = held;
        EXPECT_TRUE(field.GetDate(date)) << text;
        EXPECT_EQ(date, expected) << text;
        EXPECT_TRUE(field.Parsed());
    }
    EXPECT_TRUE(user_.beeps.empty());

    // The field shows what it read, and reads it back as the same date.
    auto& field = Type<TDateEdit>("date", "next fri");
    PackedDateTime date{2031, 3, 1};
    ASSERT_TRUE(field.GetDate(date));
    EXPECT_NE(field.text(), QStringLiteral("next fri"));
    // Both reads start from 1 March, so agreeing on 21 March has to come from the text the field
    // rewrote.
    PackedDateTime again{2031, 3, 1};
    ASSERT_TRUE(field.GetDate(again));
    EXPECT_EQ(again, date);

    // An empty field can also mean today.
    Type<TDateEdit>("date", "");
    PackedDateTime today = held;
    ASSERT_TRUE(field.GetDate(today, NoDate::Today));
    EXPECT_EQ(today, PackedDateTime(2031, 3, 12, 600));
}

// A refusal keeps the caller's date, restores the text that SetDate() showed, and leaves it
// focused and fully selected, so that the next key replaces it.
TEST_F(TypedFields, FallBackToTheValueTheyHeldAfterABeep)
{
    auto& field = Find<TDateEdit>("date");
    field.SetDate({2031, 4, 1});
    const QString shown = field.text();

    // 2/29/2031 is refused because 2031 is no leap year; the test above reads the same day in
    // 2032.
    for (const char* text : {"next", "2/29/2031", "1/1/1752", "soon"}) {
        Type<TDateEdit>("date", text);
        PackedDateTime date{2031, 4, 1, 600};
        EXPECT_FALSE(field.GetDate(date)) << text;
        EXPECT_EQ(date, PackedDateTime(2031, 4, 1, 600)) << text;
        EXPECT_EQ(field.text(), shown) << text;
        EXPECT_EQ(field.selectedText(), shown) << text;
        EXPECT_TRUE(field.hasFocus());
    }
    EXPECT_EQ(user_.beeps.size(), 4U);
    EXPECT_TRUE(user_.boxes.empty());
    EXPECT_FALSE(field.Parsed());

    // Only a duration says what it wants, in a box instead of the beep.
    auto& duration = Find<TDurationEdit>("duration");
    // The amount is in tenths of a minute: 900 are 90 minutes, shown as 1.50H.
    duration.SetTenths(900);
    Type<TDurationEdit>("duration", "5");
    // Finding 42 again proves that the refused read did not write to amount.
    RelativeAmount amount{42};
    EXPECT_FALSE(duration.GetDuration(amount));
    EXPECT_EQ(amount.amount, 42);
    EXPECT_EQ(duration.text(), QStringLiteral("1.50H"));
    EXPECT_THAT(user_.TakeTexts(), testing::ElementsAre(testing::HasSubstr("Followed By A Time Unit")));
    EXPECT_EQ(user_.beeps.size(), 4U);
}

// The rows show which starting point wins. A sign means the time shown even if a base is given:
// "+15 min" on 600 with base 540 gives 615. Without a sign the base counts, forwards as 540 + 90 =
// 630 or, with negate, backwards as 540 - 30 = 510. 1400 + 120 would be 1520, so it is held at
// kEndOfDay.
TEST_F(TypedFields, ReadTimesFromTheirBaseOrFromTheTimeShown)
{
    const struct {
        int held;
        const char* text;
        int base;
        bool negate;
        int expected;
    } cases[] = {
        {600, "930pm", kNoTime, false, 21 * 60 + 30},
        {600, "noon", kNoTime, false, 720},
        {600, "+15 min", 540, false, 615},           // from the time shown
        {600, "90 min", 540, false, 630},            // from the base: an end time after its beginning
        {600, "30 min", 540, true, 510},             // backwards from the base
        {600, "-2 hr", kNoTime, false, 480},         // a signed amount from the time shown
        {kNoTime, "+15 min", kNoTime, false, 555},   // no time shown: from the clock
        {1400, "+2 hr", kNoTime, false, kEndOfDay},  // never past the end of the day
        {600, "", kNoTime, false, kNoTime},
    };
    for (const auto& [held, text, base, negate, expected] : cases) {
        auto& field = Find<TTimeEdit>("time");
        field.SetTime(held);
        Type<TTimeEdit>("time", text);
        int minute = held;
        EXPECT_TRUE(field.GetTime(minute, base, negate)) << text;
        EXPECT_EQ(minute, expected) << text;
    }

    auto& field = Type<TTimeEdit>("time", "9 30");
    int minute = 600;
    EXPECT_FALSE(field.GetTime(minute));
    EXPECT_EQ(minute, 600);
    // The one beep belongs to "9 30", so the rows of the table were read without any.
    EXPECT_EQ(user_.beeps.size(), 1U);
}

// The result variables are reused between reads, so after a refusal the earlier value must still
// be there, as 2050 is after "2.x".
TEST_F(TypedFields, ReadNumbersDecimalsDurationsAndIntervals)
{
    std::optional<std::int32_t> number;
    EXPECT_TRUE(Type<TNumberEdit>("number", "12").GetNumber(number));
    EXPECT_EQ(number, 12);
    EXPECT_TRUE(Type<TNumberEdit>("number", "Auto").GetNumber(number));
    EXPECT_EQ(number, std::nullopt);
    // "Last" stands for a value the caller supplies: with 7 it reads as 7, and without one it is
    // refused.
    EXPECT_TRUE(Type<TNumberEdit>("number", "Last").GetNumber(number, 7));
    EXPECT_EQ(number, 7);
    EXPECT_FALSE(Type<TNumberEdit>("number", "Last").GetNumber(number));
    EXPECT_EQ(Find<TNumberEdit>("number").maxLength(), 5);

    std::optional<std::int32_t> thousandths;
    EXPECT_TRUE(Type<TDecimalEdit>("decimal", "2.05").GetThousandths(thousandths));
    EXPECT_EQ(thousandths, 2050);
    EXPECT_FALSE(Type<TDecimalEdit>("decimal", "2.x").GetThousandths(thousandths));
    EXPECT_EQ(thousandths, 2050);

    RelativeAmount amount;
    EXPECT_TRUE(Type<TDurationEdit>("duration", "1:30 hr").GetDuration(amount));
    EXPECT_EQ(amount, (RelativeAmount{900, false}));
    EXPECT_EQ(Find<TDurationEdit>("duration").text(), QStringLiteral("1.50H"));
    EXPECT_TRUE(Type<TDurationEdit>("duration", "").GetDuration(amount));
    EXPECT_EQ(amount, RelativeAmount{});

    Interval interval;
    EXPECT_TRUE(Type<TDateIntervalEdit>("dateInterval", "3 wk").GetInterval(interval));
    EXPECT_EQ(interval, (Interval{3, DurationUnit::Weeks}));
    EXPECT_EQ(Find<TDateIntervalEdit>("dateInterval").text(), QStringLiteral("3 Wks"));
    // The units depend on the field: minutes are refused as a date interval but read as a time
    // interval.
    EXPECT_FALSE(Type<TDateIntervalEdit>("dateInterval", "3 min").GetInterval(interval));
    EXPECT_TRUE(Type<TTimeIntervalEdit>("timeInterval", "15 min").GetInterval(interval));
    EXPECT_EQ(interval, (Interval{15, DurationUnit::Minutes}));
    EXPECT_FALSE(Type<TTimeIntervalEdit>("timeInterval", "100 hr").GetInterval(interval));
    EXPECT_EQ(interval, (Interval{15, DurationUnit::Minutes}));

    // The four beeps come from "Last" without a value, "2.x", "3 min" as a date interval and "100
    // hr".
    EXPECT_EQ(user_.beeps.size(), 4U);
}

// A letter gives the tens and the digit the units, with or without a hyphen: a2 is 12 and b-3 is
// 23. An empty text means 255. 101 and a0 are refused, and GetPriority() then returns no value.
TEST_F(TypedFields, ReadPrioritiesTypedOrChosen)
{
    auto& field = Find<TPriorityEdit>("priority");
    ASSERT_EQ(field.count(), 18);
    EXPECT_EQ(field.itemText(0), QStringLiteral("High"));
    EXPECT_EQ(field.itemText(17), QStringLiteral("None"));

    const std::pair<const char*, std::optional<int>> cases[] = {
        {"a2", 12},           {"hi", 0}, {"b-3", 23}, {"Low", 100}, {"", 255}, {"101", std::nullopt},
        {"a0", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        // Gives a refused text a known priority to fall back to, which the check of currentText()
        // relies on.
        field.SetPriority(5);
        field.setFocus();
        field.lineEdit()->selectAll();
        QTest::keyClick(field.lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(field.lineEdit(), QLatin1String(text));
        const auto priority = field.GetPriority();
        EXPECT_EQ(priority ? std::optional<int>(*priority) : std::nullopt, expected) << text;
        if (!expected) {
            EXPECT_EQ(field.currentText(), QStringLiteral("5")) << text;
        }
    }
    EXPECT_EQ(user_.beeps.size(), 2U);

    field.SetPriority(5);
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_Down, Qt::AltModifier);
    field.setCurrentIndex(16);  // "Low", as the list would choose it
    EXPECT_EQ(field.GetPriority(), 100);
    field.SetPriority(-1);
    EXPECT_EQ(field.currentText(), QString());
}

// The Down key only emits pickerRequested; the field's own text must survive it. Number and
// duration fields stay silent, without even a beep.
TEST_F(TypedFields, AskForThePickerOnDownWithoutChangingTheText)
{
    const struct {
        const char* name;
        bool asks;
    } cases[] = {{"date", true}, {"time", true}, {"number", false}, {"duration", false}};
    for (const auto& [name, asks] : cases) {
        auto& field = Find<TFieldEdit>(name);
        field.setText(QStringLiteral("12"));
        QSignalSpy requests(&field, &TFieldEdit::pickerRequested);
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_Down);
        EXPECT_EQ(requests.count(), asks ? 1 : 0) << name;
        EXPECT_EQ(field.text(), QStringLiteral("12")) << name;
    }
    EXPECT_TRUE(user_.beeps.empty());

    // The picker buttons ask too, and show the pictures of a calendar and of a clock.
    QSignalSpy requests(&Find<TDateEdit>("date"), &TFieldEdit::pickerRequested);
    QTest::mouseClick(picker_, Qt::LeftButton);
    EXPECT_EQ(requests.count(), 1);
    EXPECT_FALSE(picker_->icon().isNull());

    auto& time = Find<TTimeEdit>("time");
    EXPECT_EQ(time.PickerButton(), timePicker_);
    QSignalSpy timeRequests(&time, &TFieldEdit::pickerRequested);
    // This button is worked by keyboard, where the calendar button was clicked, so both ways of
    // pressing are covered.
    timePicker_->setFocus();
    QTest::keyClick(timePicker_, Qt::Key_Space);
    EXPECT_EQ(timeRequests.count(), 1);
    EXPECT_FALSE(timePicker_->Bitmap().IsNull());
    EXPECT_TRUE(timePicker_->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(Find<TDurationEdit>("duration").PickerButton(), nullptr);
}

/// Opens the field's context menu with a real right click, and hands it to `use` while it is up.
void WithContextMenu(QLineEdit& field, const std::function<void(QMenu&)>& use)
{
    bool seen = false;
    // Queued before the event is sent, because sendEvent() does not return while the menu is up;
    // the lambda runs from the menu's own event loop. A failed ASSERT_NE leaves only the lambda,
    // so seen stays false and the last check fails too.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        seen = true;
        use(*menu);
        // A menu left open would keep sendEvent() from returning.
        if (menu->isVisible())
            menu->close();
    });
    // What a right click sends.
    QContextMenuEvent event(QContextMenuEvent::Mouse, field.rect().center(),
                            field.mapToGlobal(field.rect().center()));
    QApplication::sendEvent(&field, &event);
    EXPECT_TRUE(seen);
}

// Finds a command by object name, so the tests do not depend on its caption. A missing one is
// recorded as a failure and gives null.
QAction* ActionOf(QMenu& menu, const char* name)
{
    for (QAction* action : menu.actions()) {
        if (action->objectName() == QLatin1String(name))
            return action;
    }
    ADD_FAILURE() << "no command " << name;
    return nullptr;
}

TEST_F(TypedFields, OfferCutCopyAndPasteInTheirMenu)
{
    auto& field = Find<TNumberEdit>("number");
    field.setText(QStringLiteral("42"));
    // The empty clipboard is what disables Paste; the missing selection disables Cut and Copy.
    QGuiApplication::clipboard()->clear();
    field.deselect();
    WithContextMenu(field, [](QMenu& menu) {
        EXPECT_FALSE(ActionOf(menu, "cut")->isEnabled());
        EXPECT_FALSE(ActionOf(menu, "copy")->isEnabled());
        EXPECT_FALSE(ActionOf(menu, "paste")->isEnabled());
        EXPECT_EQ(menu.findChildren<QAction*>(QStringLiteral("dial")).size(), 0);
    });

    field.selectAll();
    WithContextMenu(field, [](QMenu& menu) {
        EXPECT_TRUE(ActionOf(menu, "cut")->isEnabled());
        ActionOf(menu, "copy")->trigger();
    });
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("42"));

    field.clear();
    WithContextMenu(field, [](QMenu& menu) { ActionOf(menu, "paste")->trigger(); });
    EXPECT_EQ(field.text(), QStringLiteral("42"));
}

TEST_F(TypedFields, DialAPhoneNumberFromTheMenuOnceThereIsADialer)
{
    auto& field = Find<TPhoneEdit>("phone");
    field.setText(QStringLiteral("555-0134"));
    // The field was built with 31 and takes one character less.
    EXPECT_EQ(field.maxLength(), 30);
    WithContextMenu(field, [](QMenu& menu) { EXPECT_FALSE(ActionOf(menu, "dial")->isEnabled()); });

    std::string dialled;
    // Setting the dialer is enough to enable the command the next time the menu opens; the field
    // is not touched in between.
    TPhoneEdit::gDialer = [&](QWidget*, const std::string& number) { dialled = number; };
    WithContextMenu(field, [](QMenu& menu) {
        QAction* dial = ActionOf(menu, "dial");
        EXPECT_TRUE(dial->isEnabled());
        dial->trigger();
    });
    EXPECT_EQ(dialled, "555-0134");
}

}  // namespace
}  // namespace qv
