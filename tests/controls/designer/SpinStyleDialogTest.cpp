/*
 * Tests the dialog that edits a spin button's id and style word, and the text that names the
 * style's flags. The fixture opens the dialog on a record with a callback that judges each id
 * offered, then works it with key events as a user would. The record may change only when the
 * dialog is confirmed with an id that the callback accepts; the style tests check which bits
 * survive that.
 */
#include "controls/SpinStyle.h"
#include "support/windows/DialogCheck.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

using testing::IsEmpty;

// Opens the dialog on a record and finds its fields by object name. The callback logs each id it
// is asked about and refuses only "taken", so a test can tell a refused id from one that was never
// offered.
struct StyleDialogFixture {
    explicit StyleDialogFixture(SpinStyleRecord record)
        : dialog(record, [this](const QString& text) {
              offered.push_back(text);
              return text != QStringLiteral("taken");
          })
    {
        dialog.show();
        dialog.activateWindow();
        // The checks of focus need an active window, as a widget in an inactive one does not
        // report hasFocus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        id = dialog.findChild<QLineEdit*>(QStringLiteral("idValue"));
        wrap = dialog.findChild<QCheckBox*>(QStringLiteral("wrapAround"));
        ok = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttons"))->button(QDialogButtonBox::Ok);
    }

    // Replaces the id by key events. An empty text types nothing after the Backspace and so leaves
    // the field empty.
    void Type(const QString& text)
    {
        id->setFocus();
        id->selectAll();
        QTest::keyClick(id, Qt::Key_Backspace);
        QTest::keyClicks(id, text);
    }

    // Declared before the dialog, whose callback writes to it, so that it is built first and
    // destroyed last.
    std::vector<QString> offered;
    TSpinStyleDialog dialog;
    QLineEdit* id = nullptr;
    QCheckBox* wrap = nullptr;
    QPushButton* ok = nullptr;
};

TEST(SpinStyleDialog, ShowsTheIdAndTheWrapStyleAndOffersOkOnlyWithAnId)
{
    // The lowest bit of the style is the wrap bit, so 0x40800001 opens with the box ticked.
    StyleDialogFixture fixture({QStringLiteral("daySpin"), 0x40800001u});
    ASSERT_TRUE(fixture.id && fixture.wrap && fixture.ok);
    EXPECT_EQ(fixture.id->text(), QStringLiteral("daySpin"));
    EXPECT_TRUE(fixture.wrap->isChecked());
    EXPECT_TRUE(fixture.ok->isEnabled());
    fixture.Type(QString());
    EXPECT_FALSE(fixture.ok->isEnabled());
    // With OK disabled, Return must not confirm by another way.
    QTest::keyClick(fixture.id, Qt::Key_Return);
    EXPECT_TRUE(fixture.dialog.isVisible());
    fixture.Type(QStringLiteral("a"));
    EXPECT_TRUE(fixture.ok->isEnabled());

    // Long ids are cut where the editor's field ends.
    fixture.Type(QString(25, QLatin1Char('x')));
    EXPECT_EQ(fixture.id->text().size(), TSpinStyleDialog::kMaxIdLength);
}

TEST(SpinStyleDialog, ReadsWellAndShowsTheStyleFlagsAsTheBoxChanges)
{
    StyleDialogFixture fixture({QStringLiteral("daySpin"), 0x40800000u});
    EXPECT_THAT(test::CheckDialog(&fixture.dialog), IsEmpty());
    auto* flags = fixture.dialog.findChild<QLabel*>(QStringLiteral("flagsText"));
    ASSERT_NE(flags, nullptr);
    // The bits of 0x4080 in the upper word name no flag, so the label reads as for a style without
    // any.
    EXPECT_EQ(flags->text(), QStringLiteral("none"));
    fixture.wrap->setFocus();
    QTest::keyClick(fixture.wrap, Qt::Key_Space);
    EXPECT_EQ(flags->text(), QStringLiteral("SPNS_WRAP"));
    QTest::keyClick(fixture.wrap, Qt::Key_Space);
    EXPECT_EQ(flags->text(), QStringLiteral("none"));
}

TEST(SpinStyleDialog, AnIdThatTheEditorRefusesKeepsTheDialogOpenAndTheRecordAsItWas)
{
    StyleDialogFixture fixture({QStringLiteral("spin"), 0x40800000u});
    fixture.Type(QStringLiteral("taken"));
    // The box is changed too, to show that a refused id holds back the style as well as the id.
    QTest::keyClick(fixture.wrap, Qt::Key_Space);
    QTest::keyClick(fixture.id, Qt::Key_Return);
    EXPECT_TRUE(fixture.dialog.isVisible());
    EXPECT_EQ(fixture.dialog.Record().id, QStringLiteral("spin"));
    EXPECT_EQ(fixture.dialog.Record().style, 0x40800000u);
    // One press of Return asks the callback once, and typing does not ask it at all.
    EXPECT_EQ(fixture.offered, (std::vector<QString>{QStringLiteral("taken")}));
    EXPECT_TRUE(fixture.id->hasFocus());
}

// The new style is the old one with its lower 16 bits cleared and the box's state put in bit 0. So
// 0x4080FFFF becomes 0x40800001 with the box ticked and 0x40800000 without.
TEST(SpinStyleDialog, ConfirmingKeepsTheUpperStyleWordAndOnlyTheWrapBitOfTheLower)
{
    const struct {
        std::uint32_t style;
        bool wrap;
        std::uint32_t expected;
    } cases[] = {
        {0x40800000u, true, 0x40800001u},
        {0x4080FFFFu, true, 0x40800001u},
        {0x4080FFFFu, false, 0x40800000u},
        {0x00000001u, false, 0x00000000u},
    };
    for (const auto& [style, wrap, expected] : cases) {
        // A new dialog for each row, as confirming closes it.
        StyleDialogFixture fixture({QStringLiteral("spin"), style});
        fixture.wrap->setChecked(wrap);
        fixture.Type(QStringLiteral("monthSpin"));
        QTest::keyClick(fixture.id, Qt::Key_Return);
        EXPECT_FALSE(fixture.dialog.isVisible());
        EXPECT_EQ(fixture.dialog.result(), QDialog::Accepted);
        EXPECT_EQ(fixture.dialog.Record().id, QStringLiteral("monthSpin"));
        EXPECT_EQ(fixture.dialog.Record().style, expected) << std::hex << style;
    }
}

TEST(SpinStyleDialog, CancelLeavesTheRecord)
{
    StyleDialogFixture fixture({QStringLiteral("spin"), 1});
    fixture.Type(QStringLiteral("other"));
    QTest::keyClick(fixture.id, Qt::Key_Escape);
    EXPECT_FALSE(fixture.dialog.isVisible());
    EXPECT_EQ(fixture.dialog.result(), QDialog::Rejected);
    EXPECT_EQ(fixture.dialog.Record().id, QStringLiteral("spin"));
    // Cancelling does not consult the callback, though the typed id would have been accepted.
    EXPECT_TRUE(fixture.offered.empty());
}

TEST(SpinFlags, NamesTheWrapBitAlone)
{
    EXPECT_EQ(SpinFlagsText(0), QString());
    EXPECT_EQ(SpinFlagsText(0x40800000u), QString());
    EXPECT_EQ(SpinFlagsText(1), QStringLiteral("SPNS_WRAP"));
    // Nine characters is the length of SPNS_WRAP: the other 31 bits add nothing to the text.
    EXPECT_EQ(SpinFlagsText(0xFFFFFFFFu).size(), 9);
}

}  // namespace
}  // namespace qv
