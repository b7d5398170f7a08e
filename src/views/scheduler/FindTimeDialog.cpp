/*
 * Finds free time for a meeting in the host's rows and lets the user add the meeting there. Run
 * makes a first search before the dialog appears, and Find Next repeats it with the length then
 * entered. Both go through Search, which lets search_ page over the host's rows and passes the
 * result to the label, the Add button and the host. search_ keeps the stretch it found between
 * calls, and Add takes the meeting's slots from it.
 */
#include "views/scheduler/FindTimeDialog.h"

#include "resources/Strings.h"
#include "storage/Messages.h"
#include "widgets/Busy.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

constexpr HelpContext kFindTimeHelp{225};
// The length that Run searches for before the user can choose one, and the one the duration box
// starts with.
constexpr MeetingLength kStartLength{30, false};
constexpr MeetingLength kOfferedLengths[] = {{15, false}, {30, false}, {1, true}, {90, false}, {2, true}};

void SayNoneFound()
{
    gMessenger->ShowBox({LoadString(StringId::FindTimeNoneFound)});
}

/// Takes every Esc pressed in the program while it lives, and remembers it.
class TEscapeWatch : public QObject {
public:
    TEscapeWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~TEscapeWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    TEscapeWatch(const TEscapeWatch&) = delete;
    TEscapeWatch& operator=(const TEscapeWatch&) = delete;

    bool Pressed() const { return pressed_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
            return false;
        pressed_ = true;
        // Ends the key's delivery, so that no widget acts on the same Esc.
        return true;
    }

private:
    bool pressed_ = false;
};

/// The Scheduler's rows as the search pages through them: before each new page the events that wait are
/// handled, so that the program stays alive over a long search, and an Esc among them stops it. Timers
/// and notices that would enter the database wait meanwhile.
class TPagedRows : public TFreeTimeRows {
public:
    explicit TPagedRows(TFreeTimeRows& rows) : rows_(rows) {}

    int PageRows() const override { return rows_.PageRows(); }
    PackedDateTime DateOf(int row) const override { return rows_.DateOf(row); }
    const TDayMap& UnionOf(int row) const override { return rows_.UnionOf(row); }
    bool NextPage() override
    {
        {
            // The inner block limits the busy state to the event handling; it is over before
            // rows_.NextPage runs.
            const TDatabaseBusy busy;
            QCoreApplication::processEvents();
        }
        // Tested after the events, so an Esc among them stops the search before another page is
        // loaded. Rewind does not forget it: every later call fails too.
        return !escape_.Pressed() && rows_.NextPage();
    }
    void Rewind() override { rows_.Rewind(); }

private:
    TFreeTimeRows& rows_;
    TEscapeWatch escape_;
};

}  // namespace

// The rules are copied into rules_ and then moved into search_; members are initialised in the
// order of their declaration, so rules_ must be declared first.
TFindTimeDialog::TFindTimeDialog(TFindTimeHost& host, FreeTimeRules rules, QWidget* parent)
    : THelpDialog(LoadText(StringId::FindTimeCaption), kFindTimeHelp, parent,
                  QDialogButtonBox::Cancel | QDialogButtonBox::Help),
      host_(host), rules_(rules), search_(std::move(rules))
{
    setObjectName(QStringLiteral("findAvailableTime"));

    QFormLayout* fields = AddForm();
    duration_ = Named(new QComboBox(this), "duration");
    duration_->setEditable(true);
    duration_->setInsertPolicy(QComboBox::NoInsert);
    for (const MeetingLength length : kOfferedLengths)
        duration_->addItem(FromAnsi(MeetingLengthText(length)));
    duration_->setCurrentText(FromAnsi(MeetingLengthText(kStartLength)));
    auto* durationLabel = new QLabel(LoadText(StringId::FindTimeDuration), this);
    durationLabel->setBuddy(duration_);
    fields->addRow(durationLabel, duration_);

    weekends_ = Named(new QCheckBox(LoadText(StringId::FindTimeWeekends), this), "includeWeekends");
    fields->addRow(weekends_);

    auto* resultLabel = new QLabel(LoadText(StringId::FindTimeResult), this);
    result_ = Named(new QLabel(this), "availableTime");
    result_->setTextFormat(Qt::PlainText);
    fields->addRow(resultLabel, result_);

    findNext_ = Named(ButtonBox()->addButton(LoadText(StringId::FindTimeNext), QDialogButtonBox::ActionRole),
                      "findNext");
    add_ =
        Named(ButtonBox()->addButton(LoadText(StringId::FindTimeAdd), QDialogButtonBox::ActionRole), "add");
    findNext_->setDefault(true);
    // As an auto-default button it would take Enter over on getting the focus; this way Enter
    // stays with Find Next.
    add_->setAutoDefault(false);
    connect(findNext_, &QPushButton::clicked, this, &TFindTimeDialog::FindNext);
    connect(add_, &QPushButton::clicked, this, &TFindTimeDialog::Add);
    add_->setEnabled(false);
}

TFindTimeDialog::~TFindTimeDialog() = default;

void TFindTimeDialog::Run(TFindTimeHost& host, const FreeTimeRules& rules, QWidget* parent, const QRect& over)
{
    // Business hours too short for the first search, such as 540 to 560 minutes, get the message
    // without a dialog.
    if (rules.businessEnd - rules.businessStart < kStartLength.Minutes()) {
        SayNoneFound();
        return;
    }
    TFindTimeDialog dialog(host, rules, parent);
    // Comes before adjustSize, so that the size allows for the answer's text.
    dialog.Search(kStartLength);
    dialog.adjustSize();
    const QSize size = dialog.frameGeometry().size();
    QPoint at = PlaceOver(over, size, dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // Never off the screen, whatever part of the Scheduler is.
    if (const QScreen* screen = QGuiApplication::screenAt(over.center())) {
        const QRect room = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919, a
        // dialog 400 wide may start at 1520 at most. The inner max keeps clamp's bounds in order
        // when the dialog is wider than the screen.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width() + 1)));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height() + 1)));
    }
    dialog.move(at);
    dialog.exec();
}

QPoint TFindTimeDialog::PlaceOver(const QRect& over, QSize size, int scrollBarHeight)
{
    // Centred across, with its top one scroll bar's height above the middle: over a 600 pixel area
    // starting at 50, with a bar of 16, the top is at 334.
    return {over.left() + (over.width() - size.width()) / 2,
            over.top() + over.height() / 2 - scrollBarHeight};
}

void TFindTimeDialog::FindNext()
{
    const std::optional<MeetingLength> length = ReadMeetingLength(ToAnsi(duration_->currentText()));
    if (!length) {
        gMessenger->Beep(LoadString(StringId::FindTimeBadDuration));
        duration_->setFocus();
        duration_->lineEdit()->selectAll();
        return;
    }
    Search(*length);
}

// The search reads the rows without painting; only its answer is shown, once.
void TFindTimeDialog::Search(MeetingLength length)
{
    // Remembered because disabling the dialog takes the focus away. It is disabled because paging
    // handles waiting events, and a click among them could otherwise start a second search inside
    // this one.
    QWidget* focus = focusWidget();
    setEnabled(false);
    TPagedRows rows(host_);
    const FreeTimeAnswer answer = search_.FindNext(length, weekends_->isChecked(), rows);
    setEnabled(true);
    if (focus)
        focus->setFocus();

    const std::optional<FreeStretch>& found = search_.Found();
    add_->setEnabled(found.has_value());
    if (found) {
        result_->setText(FromAnsi(FreeTimeText(*found, host_.DateOf(found->row))));
    } else {
        result_->clear();
        if (answer == FreeTimeAnswer::NoneFound)
            SayNoneFound();
    }
    // The second argument is an hour: four slots make one, so slot 38 gives 9. Without a find it
    // is the hour in which business starts, 510 minutes giving 8.
    host_.ShowFound(found, found ? found->first / 4 : rules_.businessStart / kMinutesPerHour);
}

void TFindTimeDialog::Add()
{
    const std::optional<FreeStretch> meeting = search_.MeetingSlots();
    if (!meeting)
        return;
    // The base's reject, since the dialog's own would first withdraw the found stretch from the
    // host. The dialog itself lives on in Run until exec returns, so host_ can still be used.
    THelpDialog::reject();
    host_.AddMeeting(*meeting);
}

void TFindTimeDialog::reject()
{
    host_.ShowFound(std::nullopt, rules_.businessStart / kMinutesPerHour);
    THelpDialog::reject();
}

}  // namespace qv
