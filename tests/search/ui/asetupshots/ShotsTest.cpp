/*
 * Puts the set-up, edit and membership dialogs on screen over a small prepared database and writes
 * a grab of each as a PNG under /tmp/asetup_shots, to be looked at by a person. One fixture has
 * shared and personal items, the other a single user with personal names alone. No picture is
 * compared with another; apart from the preparation, the one thing checked is that the nested
 * member dialog ran. QPixmap::save makes no directories, so the target must exist before a run.
 */
#include "search/ui/whocat/WhoCatEditDialog.h"
#include "search/ui/whocat/WhoCatListBox.h"
#include "search/ui/whocat/WhoCatSetupDialog.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "support/WhoCat.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"

#include <QPushButton>

namespace qv {
namespace {
using enum WhoCatKind;

class Shots : public TWhoCatTest {
protected:
    void SetUp() override
    {
        // Add works on session_, so the base set-up has to be done before the first addition.
        TWhoCatTest::SetUp();
        Add({SharedAssigneeNames, "Ann", "Sales", AddMode::Add, true});
        guest_ = Add({SharedAssigneeNames, "Guest", "Visits on Fridays"});
        for (const char* n : {"Bernadette", "Carl", "Dora", "Emil", "Franziska", "Gottfried"})
            Add({SharedAssigneeNames, n});
        team_ = Add({SharedAssigneeGroups, "Team", "Everyone on the floor"});
        Add({PersonalAssigneeNames, "Mum"});
        Add({PersonalAssigneeGroups, "Family"});
        Add({SharedCategoryGroups, "Projects"});
        Add({SharedCategoryNames, "Budget", "Money matters"});
        Add({PersonalCategoryNames, "Home"});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no pictures are taken
        // of a half-prepared database.
        ASSERT_TRUE(SaveMemberRecord(session_));
    }
    WhoCatItem Add(const WhoCatRequest& request) { return WhoCatFindOrAdd(session_, request).item; }
    // Runs the event loop for 20 ms so that pending layout and painting are done before the grab.
    // The scale in the name keeps runs apart: "addAssignee" gives addAssignee_1.png without
    // QT_SCALE_FACTOR and addAssignee_1.5.png with 1.5.
    static void Save(QWidget& w, const char* name)
    {
        QTest::qWait(20);
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
        w.grab().save(QStringLiteral("/tmp/asetup_shots/%1_%2.png").arg(QLatin1String(name), scale));
    }
    WhoCatItem guest_, team_;
};

// Each block ends the life of its dialogs before the next one is shown.
TEST_F(Shots, Take)
{
    {
        TWhoCatSetupDialog d(session_, false, nullptr);
        ShowActive(d);
        Find<TWhoCatListBox>(d, "sharedList")->setFocus();
        Find<TWhoCatListBox>(d, "sharedList")->SetRowSelection(1, true);
        // The row was chosen by code and not by a click, so the buttons are brought in line with
        // it before the grab.
        d.UpdateButtons(true);
        Save(d, "assigneeSetup");
    }
    {
        TWhoCatSetupDialog d(session_, true, nullptr);
        ShowActive(d);
        Save(d, "categorySetup");
    }
    {
        // nullopt asks for the form of a new item; guest_, in the block after this one, for the
        // form that changes an existing one.
        WhoCatEditForm form = PrepareWhoCatEdit(session_, false, std::nullopt, false).value();
        TWhoCatEditDialog d(session_, form, nullptr);
        ShowActive(d);
        Save(d, "addAssignee");
    }
    {
        WhoCatEditForm form = PrepareWhoCatEdit(session_, false, guest_, false).value();
        TWhoCatEditDialog d(session_, form, nullptr);
        ShowActive(d);
        Save(d, "modifyAssignee");
        TMembershipDialog m(session_, form, nullptr);
        ShowActive(m);
        Save(m, "membership");
    }
    {
        WhoCatEditForm form = PrepareWhoCatEdit(session_, true, std::nullopt, false).value();
        TWhoCatEditDialog d(session_, form, nullptr);
        ShowActive(d);
        Save(d, "addCategory");
    }
}
}  // namespace
}  // namespace qv
namespace qv {
namespace {
TEST_F(Shots, GroupClick)
{
    WhoCatEditForm form = PrepareWhoCatEdit(session_, false, guest_, false).value();
    TMembershipDialog m(session_, form, nullptr);
    ShowActive(m);
    // Must be in place before the key press, which is expected to have run it by the time it
    // returns. Its Escape closes the nested dialog again.
    const TWhenShown sub("selectMembers", [](QWidget* w) {
        QTest::qWait(20);
        w->grab().save(QStringLiteral("/tmp/asetup_shots/sub_%1.png").arg(qEnvironmentVariable("QT_SCALE_FACTOR", "1")));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    auto* list = Find<TWhoCatListBox>(m, "memberList");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(sub.Ran());
}
}
}
namespace qv {
namespace {
class SingleShots : public TWorkstationTest {
protected:
    void SetUp() override { ASSERT_TRUE(station_.CreateSingleUser()); }
};
TEST_F(SingleShots, Take)
{
    for (const char* n : {"Alpha", "Beta", "Gamma"})
        WhoCatFindOrAdd(session_, {WhoCatKind::PersonalAssigneeNames, n});
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
    TWhoCatSetupDialog d(session_, false, nullptr);
    ShowActive(d);
    QTest::qWait(20);
    d.grab().save(QStringLiteral("/tmp/asetup_shots/single_%1.png").arg(scale));
    WhoCatEditForm form = PrepareWhoCatEdit(session_, false, std::nullopt, false).value();
    TWhoCatEditDialog e(session_, form, nullptr);
    ShowActive(e);
    QTest::qWait(20);
    e.grab().save(QStringLiteral("/tmp/asetup_shots/singleadd_%1.png").arg(scale));
}
}
}
