#pragma once

// What the files of the entry dialog share: its widgets, and the state that its sub-dialogs keep while it is
// open. Only the entry dialog's own files include this.

#include "editing/dialing/DialCodes.h"
#include "editing/entry/EntryForm.h"
#include "editing/multiple/WhoCatMerge.h"
#include "editing/rights/RightsForm.h"
#include "editing/ui/entry/EntryDialog.h"
#include "storage/storfmgr/RecordLocks.h"
#include "widgets/FieldText.h"
#include "widgets/QtText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qv {

class TAnsiEdit;
class TDateEdit;
class TPriorityEdit;
class TTextEditor;
class TTimeEdit;

namespace entry_dialog {

inline QString Text(const std::string& ansi)
{
    return FromAnsi(ansi);
}

inline QLabel* Buddy(QWidget* field, const char* text)
{
    auto* label = new QLabel(QString::fromLatin1(text));
    label->setBuddy(field);
    return label;
}

}  // namespace entry_dialog

/// What the assignee, category, addressee and rights choices keep while the dialog is open: the Multiple
/// Modify choices, and the locks on the lists that keep newly chosen items from being deleted meanwhile.
struct PeopleState {
    // How the names chosen last combine with those of the selected entries; the choice is offered again.
    WhoCatChoice assignees = WhoCatChoice::NotAsked;
    WhoCatChoice categories = WhoCatChoice::NotAsked;
    WhoCatChoice addressees = WhoCatChoice::NotAsked;
    /// What the Rights dialog answered last; nothing before it ran.
    std::optional<RightsAnswers> rights;

    // A read lock on the set-up record of a class keeps Assignee Setup or Category Setup from deleting an
    // item that the entry has been given while it was new to the lists: no stored entry holds it yet.
    std::optional<TRecordLock> assigneeLock;
    std::optional<TRecordLock> categoryLock;
};

/// What the Phone Dialer form keeps while it is open: the dial codes on offer, as they were when it opened.
struct DialerState {
    TDialCodes codes;
    QComboBox* dialCode = nullptr;
};

struct TEntryDialog::Widgets {
    QFormLayout* times = nullptr;  // the day, the times, the alarm, the notice and a task's priority
    QHBoxLayout* dateRow = nullptr;
    QRadioButton* single = nullptr;
    QPushButton* recurring = nullptr;
    QRadioButton* multiDay = nullptr;
    QLabel* dateLabel = nullptr;
    TDateEdit* date = nullptr;
    QLabel* recurrence = nullptr;
    QLabel* beginLabel = nullptr;
    QLabel* endLabel = nullptr;
    TTimeEdit* start = nullptr;
    TTimeEdit* end = nullptr;
    TDateEdit* beginDate = nullptr;
    TDateEdit* endDate = nullptr;
    TTimeEdit* alarm = nullptr;
    QComboBox* notice = nullptr;
    TPriorityEdit* priority = nullptr;
    QLabel* stopwatch = nullptr;
    QCheckBox* keep = nullptr;
    QCheckBox* urgent = nullptr;
    std::vector<std::pair<TAnsiEdit*, std::string Address::*>> address;
    std::array<TAnsiEdit*, 6> phones{};
    TAnsiEdit* last = nullptr;
    TAnsiEdit* first = nullptr;
    TAnsiEdit* city = nullptr;
    TAnsiEdit* state = nullptr;
    QLabel* textLabel = nullptr;
    TTextEditor* text = nullptr;
    QPushButton* logCall = nullptr;
    std::array<QLabel*, 4> summaries{};  // assignees, categories, notify or addressees, rights
    std::vector<QWidget*> sharedOnly;    // notify and rights, only in a database shared with members
    QLabel* sent = nullptr;
    QLabel* followUp = nullptr;  // the day of a note's or an address's follow-up, or how it recurs
    std::vector<QPointer<QWidget>> zoomedAway;  // what the zoomed text hides
    bool zoomed = false;
    QListWidget* phoneList = nullptr;
    TAnsiEdit* number = nullptr;
    std::vector<DialerLine> dialerLines;

    PeopleState people;
    DialerState dialer;
};

}  // namespace qv
