/*
 * Drives the dialog that assigns a dial code to each phone of an address, with codes stored
 * beforehand in the dial settings and, for the network case, in the database's system file. Codes
 * are stored first, then loaded, then handed to the dialog, which fills its lists from them. The
 * tests check what is offered, what OK writes back to the address and that Cancel writes nothing.
 */
#include "editing/ui/dialer/DialCodesDialog.h"

#include "entries/Address.h"
#include "storage/userdef/SystemSections.h"
#include "storage/userdef/UserProfile.h"
#include "support/OpenDatabase.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <gmock/gmock.h>

namespace qv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Shared and personal codes share one numbering: the shared name at index 1 is code 2, and the
// personal names at indexes 0 and 2 are codes 5 and 7.
constexpr std::int8_t kShared2 = 2;
constexpr std::int8_t kOutside = 5;
constexpr std::int8_t kCard = 7;

/// Personal codes 1 "Outside" and 3 "Card" (2 has no name); the default is "Card".
void StorePersonalCodes()
{
    TDialSettingsRecord settings;
    ASSERT_TRUE(settings.Read(ReadLock::Modify));
    ASSERT_TRUE(settings.personalCodes.names[0].Assign("Outside"));
    ASSERT_TRUE(settings.personalCodes.codes[1].Assign("8,^"));
    ASSERT_TRUE(settings.personalCodes.names[2].Assign("Card"));
    settings.defaultDialCode = kCard;
    ASSERT_TRUE(settings.Write());
}

QStringList Items(const QComboBox& list)
{
    QStringList items;
    for (int item = 0; item < list.count(); ++item)
        items << list.itemText(item);
    return items;
}

class DialCodesTest : public TOpenDatabaseTest {
protected:
    void SetUp() override
    {
        TOpenDatabaseTest::SetUp();
        StorePersonalCodes();
        address_.phones[0].dialCode = kOutside;
        address_.phones[2].dialCode = kShared2;  // not offered outside a shared network database
        // No offered code has this number, so the list shows the default for this phone and OK
        // stores 0.
        address_.phones[3].dialCode = 9;
    }

    Address address_;
};

TEST_F(DialCodesTest, OffersTheNamedCodesAndStoresTheChosenOnes)
{
    TDialCodes codes;
    ASSERT_TRUE(codes.Load());
    TDialCodesDialog dialog(codes, address_, nullptr);
    ShowActive(dialog);
    EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
    auto* work = Find<QComboBox>(dialog, "work");
    // The second personal code has a dial string but no name, so it is left out, and list
    // positions do not match code numbers.
    EXPECT_EQ(Items(*work), QStringList({"Default Dial Code", "Outside", "Card"}));
    EXPECT_EQ(work->currentText(), QStringLiteral("Outside"));
    EXPECT_EQ(Find<QComboBox>(dialog, "home")->currentText(), QStringLiteral("Default Dial Code"));
    EXPECT_EQ(Find<QComboBox>(dialog, "car")->currentText(), QStringLiteral("Default Dial Code"));
    EXPECT_EQ(Find<QLabel>(dialog, "defaultCode")->text(), QStringLiteral("Card"));

    auto* fax = Find<QComboBox>(dialog, "fax");
    fax->setFocus();
    // End picks the last item, "Card", which must be stored as code 7 and not as its list position
    // 2.
    QTest::keyClick(fax, Qt::Key_End);
    QTest::keyClick(OkButton(dialog), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    std::vector<int> stored;
    for (const Phone& phone : address_.phones)
        stored.push_back(phone.dialCode);
    EXPECT_THAT(stored, ElementsAre(kOutside, kCard, 0, 0, 0, 0))
        << "a code that is not offered any more becomes the default";
}

TEST_F(DialCodesTest, CancelLeavesThePhonesAsTheyWere)
{
    // A copy of the whole address, so that a change to any compared part of it would show, not
    // just one to the dial code.
    const Address before = address_;
    TDialCodes codes;
    ASSERT_TRUE(codes.Load());
    TDialCodesDialog dialog(codes, address_, nullptr);
    ShowActive(dialog);
    Find<QComboBox>(dialog, "work")->setCurrentIndex(0);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(address_, before);
}

// On a network database the shared codes are offered too, so code 2, which falls back to the
// default in the tests above, keeps its meaning here.
class SharedDialCodesTest : public TNetworkDatabaseTest {};

TEST_F(SharedDialCodesTest, AreOfferedBeforeThePersonalOnes)
{
    StorePersonalCodes();
    TUserDefFile& system = *gUserProfile.databaseSystemFile;
    TSharedDialCodes shared;
    ASSERT_TRUE(shared.Read(system, ReadLock::Modify));
    ASSERT_TRUE(shared.names[1].Assign("Head office"));
    ASSERT_TRUE(shared.codes[1].Assign("8,^"));
    ASSERT_TRUE(shared.Write(system));

    Address address;
    address.phones[2].dialCode = kShared2;
    TDialCodes codes;
    ASSERT_TRUE(codes.Load());
    // The caret in "8,^" marks where the number goes.
    EXPECT_EQ(BuildDialString("555-1234", kShared2, codes.Rules()), "8,555-1234");
    TDialCodesDialog dialog(codes, address, nullptr);
    ShowActive(dialog);
    auto* home = Find<QComboBox>(dialog, "home");
    EXPECT_EQ(Items(*home), QStringList({"Default Dial Code", "Head office", "Outside", "Card"}));
    EXPECT_EQ(home->currentText(), QStringLiteral("Head office"));
}

}  // namespace
}  // namespace qv
