/*
 * Edits an open database's header as a set of pages over a working copy, form_. EnterPage builds a
 * page's widgets and fills them from form_, and LeavePage reads them back, so a page entered again
 * shows what was chosen before. accept() commits form_ to the setup, while reject() cancels the
 * setup instead. These methods share the widget pointers in PageWidgets, which describe one page
 * at a time. The manager takes another road: a separate dialog changes it, and ChooseManager
 * copies the result from the setup's form into form_.
 */
#include "shell/preferences/DatabaseOptionsDialog.h"

#include "entries/DatabaseSession.h"
#include "shell/frame/MainFrame.h"
#include "storage/Error.h"
#include "users/Membership.h"
#include "users/ui/MembershipDialogs.h"
#include "widgets/ChoiceBox.h"
#include "widgets/QtText.h"
#include "widgets/pictures/Pictures.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// These three arrays run parallel and are indexed by the Page enum, so their order must stay that
// of the enum: QuarterStart is 1 and finds help 525 and the title "Quarter Start".
constexpr HelpContext kPageHelp[] = {HelpContext{520}, HelpContext{525}, HelpContext{530}, HelpContext{535}};
constexpr const char* kPageTitles[] = {"Password", "Quarter Start", "Membership", "Rights/Access"};
constexpr const char* kPagePictures[] = {picture::kPagePassword, picture::kPageQuarterStart,
                                         picture::kPageMembership, picture::kPageRights};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Every month has a day 28, so any month can be paired with any day of the two lists and still
// give a real date.
constexpr int kQuarterStartDays = 28;

QRadioButton* MakeRadio(const char* text, const char* name)
{
    return Named(new QRadioButton(QString::fromLatin1(text)), name);
}

}  // namespace

// Plain pointers into the entered page, which do not own the widgets. Those of the other pages are
// null, so LeavePage needs the index last given to EnterPage: for Password, for example, it
// dereferences the pointer unchecked.
struct TDatabaseOptionsDialog::PageWidgets {
    TPasswordPage* password = nullptr;

    QComboBox* month = nullptr;
    QComboBox* day = nullptr;

    QRadioButton* publicNone = nullptr;
    QRadioButton* publicView = nullptr;
    QRadioButton* publicModify = nullptr;
    QRadioButton* rightsModifiable = nullptr;
    QRadioButton* rightsViewable = nullptr;
    QRadioButton* rightsPrivate = nullptr;
};

TDatabaseOptionsDialog::TDatabaseOptionsDialog(TDatabaseOptionsSetup& setup, QWidget* parent)
    : TPagedDialog(QStringLiteral("Database Options"), parent), setup_(setup), form_(setup.Form()),
      passwordChange_(setup.SavedPassword()), widgets_(std::make_unique<PageWidgets>())
{
    setObjectName(QStringLiteral("databaseOptions"));
    // Only the tail of the Page enum is left out, so an index means the same page whether there
    // are two pages or four.
    const int pages = setup.HasMembershipPages() ? 4 : 2;
    for (int page = 0; page < pages; ++page)
        AddPage(QString::fromLatin1(kPageTitles[page]), kPageHelp[page], kPagePictures[page]);
    SizePages();
    *widgets_ = {};
}

TDatabaseOptionsDialog::~TDatabaseOptionsDialog() = default;

void TDatabaseOptionsDialog::EnterPage(int index, QWidget& page)
{
    *widgets_ = {};
    PageWidgets& w = *widgets_;
    switch (index) {
    case Password:
        w.password = new TPasswordPage(passwordChange_, page);
        break;
    case QuarterStart: {
        auto* form = new QFormLayout(&page);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        w.month = Named(new QComboBox, "quarterMonth");
        for (const char* month : kMonths)
            w.month->addItem(QString::fromLatin1(month));
        w.day = Named(new QComboBox, "quarterDay");
        for (int day = 1; day <= kQuarterStartDays; ++day)
            w.day->addItem(QString::number(day));
        w.day->setMaxVisibleItems(15);
        // Both lists count from zero, and the values from the helpers serve as indices unchanged:
        // 15 March is month index 2 and day index 14, the same pair that LeavePage gives to
        // MakeQuarterStart.
        w.month->setCurrentIndex(QuarterStartMonth(form_.quarterStart));
        w.day->setCurrentIndex(QuarterStartDay(form_.quarterStart));
        form->addRow(QStringLiteral("&Month:"), w.month);
        form->addRow(QStringLiteral("&Day:"), w.day);
        break;
    }
    case Membership: {
        auto* grid = new QGridLayout(&page);
        auto* manager = Named(new QPushButton(QStringLiteral("Ma&nager...")), "manager");
        auto* members = Named(new QPushButton(QStringLiteral("&Members...")), "members");
        auto* managerName = Named(new QLabel(FromAnsi(setup_.ManagerName())), "managerName");
        for (QPushButton* button : {manager, members})
            button->setAutoDefault(false);
        connect(manager, &QPushButton::clicked, this, [this, managerName] { ChooseManager(*managerName); });
        connect(members, &QPushButton::clicked, this,
                [this] { TDatabaseMembershipDialog(gDatabase, this).Run(); });
        grid->addWidget(manager, 0, 0);
        grid->addWidget(managerName, 0, 1);
        grid->addWidget(members, 1, 0);
        grid->setColumnStretch(2, 1);
        grid->setRowStretch(2, 1);
        break;
    }
    case RightsAccess: {
        auto* layout = new QVBoxLayout(&page);
        w.publicNone = MakeRadio("&None", "publicNone");
        w.publicView = MakeRadio("&View Public Entries", "publicView");
        w.publicModify = MakeRadio("&Add/Modify/View Public Entries", "publicModify");
        w.rightsModifiable = MakeRadio("Modifiable by &everyone", "rightsModifiable");
        w.rightsViewable = MakeRadio("Viewa&ble by everyone", "rightsViewable");
        w.rightsPrivate = MakeRadio("&Private", "rightsPrivate");
        // Radio buttons with the same parent exclude each other in Qt, so the two questions need a
        // box each; under one parent, choosing a right for new entries would undo the choice for
        // non-members.
        layout->addWidget(
            MakeChoiceBox(QStringLiteral("Non-members may"), {w.publicNone, w.publicView, w.publicModify}));
        layout->addWidget(MakeChoiceBox(QStringLiteral("New entries are"),
                                        {w.rightsModifiable, w.rightsViewable, w.rightsPrivate}));
        auto* select = Named(new QPushButton(QStringLiteral("&Select...")), "sharedRights");
        select->setAutoDefault(false);
        connect(select, &QPushButton::clicked, this, [this] { TSharedRightsDialog(gDatabase, this).Run(); });
        layout->addWidget(select, 0, Qt::AlignLeft);
        layout->addStretch();

        switch (GetPublicAccess(form_)) {
        case PublicAccess::AddModifyView:
            w.publicModify->setChecked(true);
            break;
        case PublicAccess::View:
            w.publicView->setChecked(true);
            break;
        case PublicAccess::None:
            w.publicNone->setChecked(true);
            break;
        }
        switch (form_.GetDefaultRights()) {
        case DefaultRights::Private:
            w.rightsPrivate->setChecked(true);
            break;
        case DefaultRights::Viewable:
            w.rightsViewable->setChecked(true);
            break;
        case DefaultRights::Modifiable:
            w.rightsModifiable->setChecked(true);
            break;
        }
        break;
    }
    default:
        break;
    }
}

// Membership has no case because nothing on that page waits to be read: its buttons run dialogs of
// their own. The result is true for every index.
bool TDatabaseOptionsDialog::LeavePage(int index)
{
    const PageWidgets& w = *widgets_;
    switch (index) {
    case Password:
        w.password->Store(form_.password);
        break;
    case QuarterStart:
        form_.quarterStart = MakeQuarterStart(w.month->currentIndex(), w.day->currentIndex());
        break;
    case RightsAccess:
        // The last branch of each chain stands for the button that is not asked: with publicModify
        // and publicView both unchecked the access becomes None, and with rightsPrivate and
        // rightsViewable unchecked new entries become Modifiable.
        SetPublicAccess(form_, w.publicModify->isChecked() ? PublicAccess::AddModifyView
                               : w.publicView->isChecked() ? PublicAccess::View
                                                           : PublicAccess::None);
        form_.SetDefaultRights(w.rightsPrivate->isChecked()    ? DefaultRights::Private
                               : w.rightsViewable->isChecked() ? DefaultRights::Viewable
                                                               : DefaultRights::Modifiable);
        break;
    default:
        break;
    }
    return true;
}

/// The choice goes into the header, which OK writes. One who hands the database to another manager is done
/// with its options: they close as with OK.
void TDatabaseOptionsDialog::ChooseManager(QLabel& managerName)
{
    if (!TDatabaseManagerDialog(gDatabase, this).Run())
        return;
    // form_ is a copy taken when the dialog was made, so it does not yet have the new manager.
    // Without these two lines OK would commit the earlier one. The other fields are not copied, as
    // that would lose what the user has changed on the pages.
    form_.manager = setup_.Form().manager;
    form_.managerUser = setup_.Form().managerUser;
    managerName.setText(FromAnsi(setup_.ManagerName()));
    if (!IsDatabaseManager(gDatabase))
        accept();
}

void TDatabaseOptionsDialog::accept()
{
    // Comes before Commit, so that the page still open can be part of what is written.
    StorePage();
    std::ignore = setup_.Commit(form_);  // a failed write has been told of
    TPagedDialog::accept();
}

void TDatabaseOptionsDialog::reject()
{
    setup_.Cancel();
    TPagedDialog::reject();
}

void RunDatabaseOptions(QWidget* parent)
{
    // Declared before the dialog and so destroyed after it, because the dialog keeps a reference
    // to the setup.
    TDatabaseOptionsSetup setup;
    if (setup.Open() != SetupOpening::Opened) {
        // An opening that did not succeed ends the command here, and the reset keeps later checks
        // of ErrorCode from finding this error.
        ErrorCode = Error::None;
        return;
    }
    TDatabaseOptionsDialog dialog(setup, parent);
    // The rights and the quarter change what the views find.
    if (dialog.Run()) {
        // The cast gives null for a null parent or one that is no TMainFrame, and the refresh is
        // then skipped.
        if (auto* frame = qobject_cast<TMainFrame*>(parent))
            frame->ResetViewSearches();
    }
}

}  // namespace qv
