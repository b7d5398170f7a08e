/*
 * Runs the export and import dialogs against a test database and checks their panes, the settings
 * they store and how they behave during a run. Most tests follow one path: build a dialog on the
 * fixture's session, show it, pick a type by its row, work the widgets by object name and press
 * OK. What has to outlast a dialog is then read back from a profile, either the user's own or one
 * retargeted to the database's system file. Faults and translators are arranged before the step
 * that meets them.
 */
#include "transfer/ui/TransferDialog.h"

#include "entries/selection/EntrySelection.h"
#include "platform/Faults.h"
#include "platform/Paths.h"
#include "storage/Error.h"
#include "storage/settings/Profile.h"
#include "storage/settings/UserProfileFile.h"
#include "support/Entries.h"
#include "support/OpenDatabase.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"
#include "transfer/ui/ExportDialog.h"
#include "transfer/ui/ImportDialog.h"
#include "widgets/lists/DragListBox.h"

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <filesystem>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Gives the row texts from top to bottom, so that a comparison covers order as well as content; an
// empty list gives an empty result.
QStringList Items(const QListWidget& list)
{
    QStringList items;
    for (int row = 0; row < list.count(); ++row)
        items.append(list.item(row)->text());
    return items;
}

// The input alternates caption and pattern, each ended by a bar, so the six parts of the first
// string make three filters. In the second, the comma in the caption is gone from the result,
// leaving the patterns parted by a space as Qt expects.
TEST(TransferFileFilters, BecomeQtFilters)
{
    EXPECT_EQ(FileFiltersOf(QStringLiteral(
                  "Export Files (*.exp)|*.exp|Archive Files (*.arc)|*.arc|All Files (*.*)|*.*|")),
              QStringList({"Export Files (*.exp)", "Archive Files (*.arc)", "All Files (*.*)"}));
    EXPECT_EQ(FileFiltersOf(QStringLiteral("Text Files (*.txt, *.doc)|*.txt;*.doc|")),
              QStringList({"Text Files (*.txt *.doc)"}));
    // No text gives no filters at all, not a list holding one empty filter.
    EXPECT_EQ(FileFiltersOf(QString()), QStringList());

    // A bare pattern list has no captions, so each pattern serves as its own. The default
    // extension comes from the first one: "*.CAL" gives "CAL".
    const FileChoice choice = ILinkFileChoice("*.CAL;*.DAT");
    EXPECT_EQ(choice.filters, QStringList({"*.CAL (*.CAL)", "*.DAT (*.DAT)"}));
    EXPECT_EQ(choice.defaultExtension, QStringLiteral("CAL"));
}

class TransferDialog : public TOpenDatabaseTest {
protected:
    // Rows count from 0 in the order Quorvane, ASCII, IntelliLink, Archive. The dialog should be
    // showing already if the visibility of the pane's widgets is to be tested.
    void ChooseType(TTransferDialog& dialog, int row)
    {
        Find<QListWidget>(dialog, "pages")->setCurrentRow(row);
        // The new pane shows itself once the events have been handled.
        QApplication::processEvents();
    }

    // Stays as constructed in these tests. As a fixture member it outlives the export dialogs that
    // are given it.
    TEntrySelection selection_;
};

TEST_F(TransferDialog, EachTypeShowsItsPictureAboveItsCaption)
{
    TExportDialog exporting(nullptr, session_, nullptr, selection_);
    TImportDialog importing(session_, nullptr);
    // The casts give both pointers one type, without which the braced list could not be looped
    // over.
    for (const QWidget* dialog : {static_cast<QWidget*>(&exporting), static_cast<QWidget*>(&importing)}) {
        const auto* pages = Find<QListWidget>(*dialog, "pages");
        EXPECT_EQ(Items(*pages), QStringList({"Quorvane", "ASCII", "IntelliLink", "Archive"}));
        // Starts afresh for each dialog, so export and import may share pictures; only the rows
        // within one list must differ. Four rows make 0 + 1 + 2 + 3 = 6 comparisons.
        std::vector<QImage> pictures;
        for (int row = 0; row < pages->count(); ++row) {
            const QImage picture = pages->item(row)->icon().pixmap(pages->iconSize()).toImage();
            EXPECT_FALSE(picture.isNull()) << row;
            // Each type has a picture of its own.
            for (const QImage& before : pictures)
                EXPECT_NE(picture, before) << row;
            pictures.push_back(picture);
        }
    }
    // The dialog opens on the first type, with the list in the focus.
    ShowActive(exporting);
    EXPECT_EQ(exporting.CurrentType(), TransferType::Own);
    EXPECT_EQ(QApplication::focusWidget(), Find(exporting, "pages"));
}

TEST_F(TransferDialog, TheAsciiPaneKeepsTheOrderOfEachTypeAndStoresItForNextTime)
{
    {
        // The inner block destroys the dialog before the profile is read, so the checks below see
        // only what was stored.
        TExportDialog dialog(nullptr, session_, nullptr, selection_);
        ShowActive(dialog);
        ChooseType(dialog, 1);
        auto* type = Find<QComboBox>(dialog, "asciiType");
        // A single-user database has no messages to offer.
        EXPECT_EQ(type->count(), 4);
        auto* include = Find<TDragListBox>(dialog, "includeFields");
        auto* omit = Find<QListWidget>(dialog, "omitFields");
        const int before = include->count();
        // With at least two fields, removing one still leaves a first field to compare with the
        // stored order.
        ASSERT_GT(before, 1);
        include->setFocus();
        include->setCurrentRow(0);
        QTest::mouseClick(Find(dialog, "removeField"), Qt::LeftButton);
        EXPECT_EQ(include->count(), before - 1);
        EXPECT_GT(omit->count(), 0);
        const QStringList changed = Items(*include);

        // Another type shows its own row, and coming back shows the change.
        type->setCurrentIndex(2);
        EXPECT_NE(Items(*include), changed);
        type->setCurrentIndex(0);
        EXPECT_EQ(Items(*include), changed);

        // The orders are stored as the run starts; here the dialog writes them as a run would.
        Retype(Find(dialog, "fileName"), (directory_ + "out.asc").c_str());
        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    TUserProfileFile profile;
    TransferSettings settings;
    ReadTransferSettings(profile, settings);
    // Row 0 was removed, so the field that was second by default now leads: A, B, C would be
    // stored as B, C.
    EXPECT_EQ(settings.exportOrders[0][0], DefaultAsciiOrders()[0][1]);
    // Export and import orders are kept apart, and the change made in the export dialog must not
    // reach the import side.
    EXPECT_EQ(settings.importOrders, DefaultAsciiOrders());
}

TEST_F(TransferDialog, TheImportJudgesByTheMarkOfTheLastExportBesideTheDatabase)
{
    EXPECT_EQ(TImportDialog(session_, nullptr).LastExportDate(), kNoExportYet);
    const PackedDateTime exported{2031, 3, 12, 9 * 60 + 5};
    TUserProfileFile profile;
    // The profile has to point at the database's system file before the mark is written, as that
    // is where the dialog looks for it.
    ASSERT_TRUE(profile.Retarget(session_.systemFile));
    ASSERT_TRUE(MarkOwnFormatExport(profile, exported));
    // A new dialog is built after the mark was written. The time 9 * 60 + 5 is 545 minutes after
    // midnight, or 9:05.
    EXPECT_EQ(TImportDialog(session_, nullptr).LastExportDate(), exported);
}

TEST_F(TransferDialog, AnOwnFormatExportThatFailedLeavesTheMarkOfTheLastExport)
{
    ASSERT_NE(AddEntry(EntryType::Note, "kept"), 0U);
    TUserProfileFile profile;
    ASSERT_TRUE(profile.Retarget(session_.systemFile));
    // Each write of the run fails in turn, until one run meets no fault.
    for (int nth = 1; nth < 100; ++nth) {
        TExportDialog dialog(nullptr, session_, nullptr, selection_);
        ShowActive(dialog);
        // Each round exports to a file of its own, out1.exp, out2.exp and so on, so nothing left
        // by a failed run affects the next.
        Retype(Find(dialog, "fileName"), (directory_ + "out" + std::to_string(nth) + ".exp").c_str());
        // Set right before the click, so that the count begins with the run and not with building
        // or filling in the dialog.
        InjectWriteFault(nth, WriteFault::FailOnce);
        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
        // Tells whether the fault was met at all. The messages and the global ErrorCode are
        // cleared next, or they would carry over into the following round.
        const bool struck = ClearWriteFault();
        user_.TakeTexts();
        ErrorCode = Error::None;
        // A run that met its fault and still did not fail matches neither branch, and the loop
        // simply goes on to the next write.
        if (dialog.ExportRun().exportOutcome == RunOutcome::Failed) {
            // Reconciliation would take what changed before now for unchanged since an export that never
            // reached the disk.
            EXPECT_FALSE(ReadExportMark(profile).exportFlag) << nth;
            EXPECT_EQ(ReadExportMark(profile).date, kNoExportYet) << nth;
        } else if (!struck) {
            // The first clean round must be the third or later, which proves that at least writes
            // 1 and 2 were made to fail. Without this the test could pass having tried no fault.
            EXPECT_GT(nth, 2);
            EXPECT_TRUE(ReadExportMark(profile).exportFlag);
            return;
        }
    }
    ADD_FAILURE() << "every run met a fault";
}

TEST_F(TransferDialog, WithoutATranslatorTheIntelliLinkPaneSaysSoAndOkIsGrey)
{
    // A translator that finds no engine stands where WIN.INI points.
    const std::string folder = directory_ + "absent/";
    // The folder name ends in a slash because the library name is joined to it by plain
    // concatenation.
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(ProgramDirectory() + "libabsent_ilx.so",
                                    folder + TTranslator::kLibraryName);
    TProfile workstation = TProfile::OpenWorkstationProfile();
    workstation.SetSection("ILWIN");
    // Stored before the dialog is built, so the setting is in place whenever the dialog looks for
    // its translator.
    ASSERT_TRUE(workstation.WriteString("InstallDir", folder));
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    ChooseType(dialog, 2);
    EXPECT_EQ(dialog.Translator(), nullptr);
    EXPECT_THAT(Find<QLabel>(dialog, "engineRequired")->text().toStdString(),
                HasSubstr("IntelliLink Translation Engine Required"));
    EXPECT_FALSE(OkButton(dialog)->isEnabled());
    // OK follows the chosen pane: a missing translator blocks the IntelliLink type alone, and
    // going back to row 0 frees the button.
    ChooseType(dialog, 0);
    EXPECT_TRUE(OkButton(dialog)->isEnabled());
}

TEST_F(TransferDialog, TheIntelliLinkPaneOffersTheTranslatorsApplicationsAndKeepsTheChoice)
{
    const std::string schedule = directory_ + "plan.ilf";
    {
        TExportDialog dialog(nullptr, session_, nullptr, selection_);
        ShowActive(dialog);
        ChooseType(dialog, 2);
        ASSERT_NE(dialog.Translator(), nullptr);
        auto* application = Find<QComboBox>(dialog, "iLinkApplication");
        // The program itself is no target.
        ASSERT_EQ(application->count(), 1);
        EXPECT_EQ(application->currentText(), QStringLiteral("Intermediate File"));
        for (const char* name : {"iLinkScheduleFile", "iLinkTaskFile", "iLinkNoteFile", "iLinkAddressFile"})
            EXPECT_TRUE(Find(dialog, name)->isEnabled()) << name;
        EXPECT_FALSE(Find(dialog, "iLinkOptions")->isVisible());
        EXPECT_TRUE(OkButton(dialog)->isEnabled());

        // Browse offers the application's own kind of file.
        TWhenShown browse("browseDialog", [](QWidget* window) {
            // Runs when the file dialog appears, so it has to be registered before the click on
            // Browse. A failed ASSERT in here leaves only the lambda, not the test.
            auto* files = qobject_cast<QFileDialog*>(window);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->nameFilters(), QStringList({"*.ilf (*.ilf)"}));
            EXPECT_EQ(files->defaultSuffix(), QStringLiteral("ilf"));
            QMetaObject::invokeMethod(files, "reject");
        });
        QTest::mouseClick(Find(dialog, "iLinkScheduleBrowse"), Qt::LeftButton);
        // Without this check, a file dialog that never appeared would skip the expectations above
        // unnoticed.
        EXPECT_TRUE(browse.Ran());

        Retype(Find(dialog, "iLinkScheduleFile"), schedule.c_str());
        // Leaving the pane and returning must keep the typed name, and must not spill it into the
        // task field.
        ChooseType(dialog, 0);
        ChooseType(dialog, 2);
        EXPECT_EQ(Find<QLineEdit>(dialog, "iLinkScheduleFile")->text().toStdString(), schedule);
        EXPECT_TRUE(Find<QLineEdit>(dialog, "iLinkTaskFile")->text().isEmpty());

        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // The empty file names cost none of the keys after them.
    TUserProfileFile profile;
    TransferSettings settings;
    // Set to 0 so that the 2 expected below has to come from ReadTransferSettings and not from the
    // initial value of the struct.
    settings.comPort = 0;
    ReadTransferSettings(profile, settings);
    EXPECT_EQ(settings.iLinkApp, "Intermediate File");
    EXPECT_EQ(settings.iLinkFiles[0], schedule);
    EXPECT_EQ(settings.comPort, 2);
}

TEST_F(TransferDialog, EscWhileARunGoesAsksItToStopAndKeepsTheDialogOpen)
{
    TExportDialog dialog(nullptr, session_, nullptr, selection_);
    ShowActive(dialog);
    // The progress calls go through the TTransferProgress interface, standing in for a run without
    // exporting anything.
    TTransferProgress& progress = dialog;
    progress.ShowProgress(ProgressPane::Exporting, 10);
    EXPECT_TRUE(Find(dialog, "progressPane")->isVisible());
    EXPECT_EQ(Find<QLabel>(dialog, "progressTitle")->text(), QStringLiteral("Exporting..."));
    EXPECT_FALSE(Find(dialog, "pages")->isVisible());
    EXPECT_FALSE(Find(dialog, "whichEntries")->isEnabled());
    EXPECT_FALSE(OkButton(dialog)->isEnabled());
    EXPECT_FALSE(progress.Pump());

    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.Cancelled());
    // Pump() turns from false to true once a stop was asked for; the dialog stays open, and so it
    // does when Cancel is clicked after Esc.
    EXPECT_TRUE(progress.Pump());
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(Find<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Cancel),
                      Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());

    // Hiding the progress undoes what showing it did: the type list returns and the choice of
    // entries is enabled again.
    progress.HideProgress();
    EXPECT_TRUE(Find(dialog, "pages")->isVisible());
    EXPECT_FALSE(Find(dialog, "progressPane")->isVisible());
    EXPECT_TRUE(Find(dialog, "whichEntries")->isEnabled());
}

}  // namespace
}  // namespace qv
