/*
 * Tests the list box of assignees and categories on its own, the member dialog a group opens, the
 * two search dialogs with their operator and selection dialogs, and the state changes of their
 * common base. The list box keeps its own selection and exchanges it with bound bit sets only when
 * told to, which the first tests pin down and the dialogs build on. Dialogs that run their own
 * event loop are driven by a TWhenShown: it is set up under the dialog's name before the action
 * that opens it, works the dialog and closes it, and is asked afterwards whether it ran.
 */
#include "search/ui/whocat/MemberListDialog.h"
#include "search/ui/whocat/WhoCatListBox.h"
#include "search/ui/whocat/WhoCatRun.h"
#include "search/ui/whocat/WhoCatSearchDialog.h"
#include "search/whocat/ChangeItem.h"
#include "search/whocat/FindOrAdd.h"
#include "support/WhoCat.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace qv {
namespace {

using enum WhoCatKind;
using testing::ElementsAre;
using testing::IsEmpty;

/// Shared assignees Ann (a member), Guest and the group Team of both; the personal assignee Mum; all with
/// descriptions. The Supervisor has the database open.
class TWhoCatWindowTest : public TWhoCatTest {
protected:
    void SetUp() override
    {
        TWhoCatTest::SetUp();
        ann_ = Add({SharedAssigneeNames, "Ann", "Sales", AddMode::Add, true});
        guest_ = Add({SharedAssigneeNames, "Guest", "Visits on Fridays"});
        team_ = Add({SharedAssigneeGroups, "Team", "Everyone on the floor"});
        mum_ = Add({PersonalAssigneeNames, "Mum"});
        // Gives Team the names that its member dialog lists in the tests below.
        ASSERT_TRUE(WhoCatSetMembership(session_, team_, Selection({ann_, guest_})));
    }

    // Asks for the outcome Added and not merely for an item, so each name passed in has to be new
    // to the database.
    WhoCatItem Add(const WhoCatRequest& request)
    {
        const WhoCatResult result = WhoCatFindOrAdd(session_, request);
        EXPECT_EQ(result.outcome, AddOutcome::Added) << request.name;
        return result.item;
    }

    static std::vector<std::string> Names(const TWhoCatListBox& list) { return list.RowNames(); }

    // Reads the rows from the top, so the result is in the order shown and not in the order of
    // choosing.
    static std::vector<std::string> Selected(const TWhoCatListBox& list)
    {
        std::vector<std::string> names;
        for (int row = 0; row < list.RowCount(); ++row)
            if (list.IsRowSelected(row))
                names.push_back(list.RowNames()[static_cast<std::size_t>(row)]);
        return names;
    }

    // Counts from 0 over groups and names together: in Team, Ann, Guest, Public, Supervisor the
    // row of Guest is 2. A name that is not there gives the number of rows, here 5, which is no
    // row, so callers must pass a name that is shown.
    static int RowOf(const TWhoCatListBox& list, const std::string& name)
    {
        const auto& names = list.RowNames();
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }

    // The click goes to the viewport, because that is where an item view receives the mouse and
    // what visualRect is measured in. The row has to be scrolled into view, or its centre lies
    // outside.
    static void Click(TWhoCatListBox& list, const std::string& name)
    {
        const QRect row = list.visualRect(list.model()->index(RowOf(list, name), 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
    }

    WhoCatItem ann_, guest_, team_, mum_;
};

/// A list of the shared assignees on its own, bound to `chosen`.
class WhoCatListBox : public TWhoCatWindowTest {
protected:
    // Groups go in as the first kind and names as the second, which is the order of the rows. Both
    // are bound to chosen_, so two lists made in one test share one set. The size leaves room to
    // click the rows, and the focus is needed for the key presses.
    std::unique_ptr<TWhoCatListBox> MakeList(const WhoCatListOptions& options = {})
    {
        auto list = std::make_unique<TWhoCatListBox>(session_, options, nullptr);
        TWhoCatKind groups(lists_, SharedAssigneeGroups);
        TWhoCatKind names(lists_, SharedAssigneeNames);
        groups.Bind(chosen_.sharedGroups.bytes);
        names.Bind(chosen_.sharedNames.bytes);
        list->SetKinds(groups, names);
        list->Fill();
        list->resize(400, 200);
        ShowActive(*list);
        list->setFocus();
        return list;
    }

    // Belongs to the fixture because the lists write into its bytes and must not outlive it.
    AssigneeSet chosen_;
};

TEST_F(WhoCatListBox, ShowsGroupsThenNamesAndTransfersTheSelection)
{
    // Public and Supervisor are not added by this fixture; they are in the database from the start
    // and count in every list of shared names.
    auto list = MakeList();
    EXPECT_THAT(Names(*list), ElementsAre("Team", "Ann", "Guest", "Public", "Supervisor"));
    EXPECT_THAT(Selected(*list), IsEmpty());

    chosen_.sharedNames.Add(guest_.number);
    chosen_.sharedGroups.Add(team_.number);
    // Changing the bound sets does not move the rows by itself; Show carries the bits into the
    // selection.
    list->Transfer(TWhoCatListBox::TransferMode::Show);
    EXPECT_THAT(Selected(*list), ElementsAre("Team", "Guest"));
    EXPECT_TRUE(list->Transfer(TWhoCatListBox::TransferMode::Compare));

    // The other way round, choosing a row leaves the bound sets alone, so Compare now finds Ann on
    // one side only.
    list->SetRowSelection(RowOf(*list, "Ann"), true);
    EXPECT_FALSE(list->Transfer(TWhoCatListBox::TransferMode::Compare));
    chosen_.sharedNames.Add(200);  // no item: a stale bit is no match either
    list->SetRowSelection(RowOf(*list, "Ann"), false);
    EXPECT_FALSE(list->Transfer(TWhoCatListBox::TransferMode::Compare));

    // Read writes the whole section and not just the differences: the stale bit 200 is gone
    // afterwards, and what remains is exactly what the rows show, Guest and Team.
    list->Transfer(TWhoCatListBox::TransferMode::Read);
    EXPECT_EQ(chosen_.sharedNames, MemberSet::Of({guest_.number}));
    EXPECT_EQ(chosen_.sharedGroups, GroupSet::Of({team_.number}));

    // Other sections, for one call: the lists' own stay bound.
    AssigneeSet other;
    other.sharedNames.Add(guest_.number);
    // The rows show Team and Guest while the other sets hold Guest alone, so the answer is no
    // until Team is added to them.
    EXPECT_FALSE(list->TransferWith(TWhoCatListBox::TransferMode::Compare, other.sharedGroups.bytes,
                                    other.sharedNames.bytes));
    other.sharedGroups.Add(team_.number);
    EXPECT_TRUE(list->TransferWith(TWhoCatListBox::TransferMode::Compare, other.sharedGroups.bytes,
                                   other.sharedNames.bytes));
    other.sharedNames.Clear();
    EXPECT_TRUE(list->Transfer(TWhoCatListBox::TransferMode::Compare)) << "its own sections again";

    // A new item takes its place in the order, groups before names.
    const WhoCatItem crew = Add({SharedAssigneeGroups, "Crew"});
    // Written in lower case on purpose of the order: the list ignores case and puts bea between
    // Ann and Guest. By character codes it would come after Supervisor.
    const WhoCatItem bea = Add({SharedAssigneeNames, "bea"});
    // The answer is the row the item got, and the flag says whether it starts out chosen. Crew
    // goes to the very top, row 0; with Crew, Team and Ann above it, bea then lands in row 3.
    EXPECT_EQ(list->InsertItem(crew, true), 0);
    EXPECT_EQ(list->InsertItem(bea, false), 3);
    EXPECT_THAT(Names(*list), ElementsAre("Crew", "Team", "Ann", "bea", "Guest", "Public", "Supervisor"));
    EXPECT_THAT(Selected(*list), ElementsAre("Crew", "Team", "Guest")) << "the others keep theirs";
}

TEST_F(WhoCatListBox, AClickOrSpaceSwitchesANameAndTheArrowsOnlyMove)
{
    auto list = MakeList();
    Click(*list, "Ann");
    EXPECT_THAT(Selected(*list), ElementsAre("Ann"));
    EXPECT_EQ(list->CaretRow(), RowOf(*list, "Ann"));

    // Moves the caret from Ann to Guest and leaves the choice alone. The Space after it works on
    // the caret's row and adds Guest to Ann instead of replacing her.
    QTest::keyClick(list.get(), Qt::Key_Down);
    EXPECT_EQ(list->CaretRow(), RowOf(*list, "Guest"));
    EXPECT_THAT(Selected(*list), ElementsAre("Ann"));
    QTest::keyClick(list.get(), Qt::Key_Space);
    EXPECT_THAT(Selected(*list), ElementsAre("Ann", "Guest"));
    Click(*list, "Ann");
    EXPECT_THAT(Selected(*list), ElementsAre("Guest"));

    // Neither the mouse nor the keyboard may change a read-only list, so both are tried.
    auto readOnly = MakeList({.readOnly = true});
    Click(*readOnly, "Ann");
    QTest::keyClick(readOnly.get(), Qt::Key_Space);
    EXPECT_THAT(Selected(*readOnly), IsEmpty());
}

// Ann is chosen in the outer list before Team is clicked, and the member dialog must open with her
// chosen. Inside, Ann is put down and Guest taken, and Return carries that back. The two cases
// differ in what becomes of Team itself: dropped although it was chosen before, or chosen because
// its box was ticked.
TEST_F(WhoCatListBox, AGroupShowsItsNamesToChooseFrom)
{
    const struct {
        bool clickOpens;
        bool groupBefore;
        std::vector<std::string> selectedAfter;
    } cases[] = {
        // Without click-opens the group itself is put down, and its names are chosen instead.
        {false, true, {"Guest"}},
        // With it, the group's box says whether the group stays chosen.
        {true, false, {"Team", "Guest"}},
    };
    for (const auto& [clickOpens, groupBefore, selectedAfter] : cases) {
        auto list = MakeList({.clickOpensMembers = clickOpens});
        list->SetRowSelection(RowOf(*list, "Team"), groupBefore);
        list->SetRowSelection(RowOf(*list, "Ann"), true);
        TWhenShown members("selectMembers", [&](QWidget* dialog) {
            EXPECT_THAT(test::CheckDialog(static_cast<QDialog*>(dialog)), IsEmpty());
            auto* memberList = Find<TWhoCatListBox>(*dialog, "memberList");
            EXPECT_THAT(Names(*memberList), ElementsAre("Ann", "Guest"));
            EXPECT_THAT(Selected(*memberList), ElementsAre("Ann"));
            // Looked up with findChild, which gives null for a missing widget, because the box
            // must exist only when a click opens the members.
            auto* group = dialog->findChild<QCheckBox*>(QStringLiteral("groupName"));
            EXPECT_EQ(group != nullptr, clickOpens);
            if (group) {
                EXPECT_EQ(group->text(), QStringLiteral("Team"));
                EXPECT_FALSE(group->isChecked());
                group->setChecked(true);
            } else {
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select from members of Team"));
            }
            Click(*memberList, "Ann");
            Click(*memberList, "Guest");
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        // Returns after the member dialog has been worked and closed, so the outer list already
        // holds the result in the next lines.
        Click(*list, "Team");
        EXPECT_TRUE(members.Ran()) << clickOpens;
        EXPECT_EQ(Selected(*list), selectedAfter) << clickOpens;
    }
}

TEST_F(WhoCatListBox, AReadOnlyGroupChangesNothingAndOpensNothing)
{
    auto list = MakeList({.clickOpensMembers = true, .readOnly = true});
    // Not expected to run; should the dialog open after all, the Escape closes it and the test
    // fails instead of hanging.
    TWhenShown members("selectMembers", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    Click(*list, "Team");
    // Gives a dialog that opens with a delay the time to show up before its absence is checked.
    QTest::qWait(50);
    EXPECT_FALSE(members.Ran());
    EXPECT_THAT(Selected(*list), IsEmpty());
}

TEST_F(WhoCatListBox, AGroupWithoutNamesShowsAnEmptyList)
{
    // Added before the list is made, so that filling the list picks it up. It gets no members, and
    // its dialog must still open and close.
    Add({SharedAssigneeGroups, "Empty"});
    auto list = MakeList();
    TWhenShown members("selectMembers", [](QWidget* dialog) {
        EXPECT_EQ(Find<TWhoCatListBox>(*dialog, "memberList")->RowCount(), 0);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    Click(*list, "Empty");
    EXPECT_TRUE(members.Ran());
}

TEST_F(WhoCatListBox, AGroupsNameFitsItsColumnAlsoWithoutTheIndent)
{
    // Without the indent a group's picture follows the check mark, and its name comes after both.
    const WhoCatItem wide = Add({SharedAssigneeGroups, "MMMMMMMMMMMM"});
    for (const bool indent : {true, false}) {
        auto list = MakeList({.indent = indent});
        // Makes sure that the widest name is the group in row 0, so that the width below is
        // measured for a group and not for a plain name.
        ASSERT_EQ(list->ItemAt(0), std::optional(wide));
        const int picture = list->fontMetrics().height();
        // The least width is one pixel, two squares as high as the font for check mark and
        // picture, and the text. With a font height of 16 and a name 120 pixels wide that is 1 +
        // 32 + 120 = 153. The same bound has to hold with and without the indent.
        EXPECT_GE(list->gridSize().width(),
                  1 + 2 * picture + list->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMMM")))
            << indent;
    }
}

/// Search by Assignee or by Category over the fixture's lists, opened but not run.
class WhoCatSearch : public TWhoCatWindowTest {
protected:
    // The dialog type is named by the caller, and the set type follows from the criterion passed
    // in.
    template <class Dialog, class Set>
    std::unique_ptr<Dialog> Open(const Criterion<Set>& present)
    {
        auto dialog = std::make_unique<Dialog>(session_, present, nullptr);
        ShowActive(*dialog);
        return dialog;
    }

    static TWhoCatListBox& List(QWidget& dialog, const char* name)
    {
        return *Find<TWhoCatListBox>(dialog, name);
    }
    static QPushButton& Button(QWidget& dialog, const char* name) { return *Find<QPushButton>(dialog, name); }
    // OK is a standard button of the dialog's button box, so it is asked for by its role and not
    // by an object name.
    static QPushButton& Ok(QWidget& dialog)
    {
        return *dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }
};

TEST_F(WhoCatSearch, LooksRight)
{
    auto assignees = Open<TAssigneeSearchDialog>(Criterion<AssigneeSet>{});
    EXPECT_EQ(assignees->windowTitle(), QStringLiteral("Search By Assignee"));
    EXPECT_THAT(test::CheckDialog(assignees.get()), IsEmpty());
    auto categories = Open<TCategorySearchDialog>(Criterion<CategorySet>{});
    EXPECT_EQ(categories->windowTitle(), QStringLiteral("Search By Category"));

    // Starts with an operator other than the usual one, so the checked radio button must come from
    // the argument.
    TBooleanOperatorDialog combine(SetOperator::NoneOf, nullptr);
    EXPECT_THAT(test::CheckDialog(&combine), IsEmpty());
    EXPECT_TRUE(Find<QRadioButton>(combine, "noneOf")->isChecked());

    // The handler is ready before the button is pressed, and its Escape ends the selection dialog
    // so that the press can return.
    TWhenShown selection("currentSelection", [](QWidget* dialog) {
        EXPECT_THAT(test::CheckDialog(static_cast<QDialog*>(dialog)), IsEmpty());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(&Button(*assignees, "showSelection"), Qt::LeftButton);
    EXPECT_TRUE(selection.Ran());
}

TEST_F(WhoCatSearch, AllAndNoneFollowTheSelectionAndAnAssigneeSearchNeedsOne)
{
    auto dialog = Open<TAssigneeSearchDialog>(Criterion<AssigneeSet>{});
    QPushButton& all = Button(*dialog, "all");
    QPushButton& none = Button(*dialog, "none");
    EXPECT_TRUE(all.isEnabled());
    EXPECT_FALSE(none.isEnabled());
    EXPECT_FALSE(Ok(*dialog).isEnabled()) << "nothing chosen";

    QTest::mouseClick(&all, Qt::LeftButton);
    EXPECT_FALSE(all.isEnabled());
    EXPECT_TRUE(none.isEnabled());
    EXPECT_TRUE(Ok(*dialog).isEnabled());
    // One personal name, Mum, and five shared rows: Team, Ann, Guest, Public and Supervisor. All
    // reaches both lists and takes in the group too.
    EXPECT_EQ(Selected(List(*dialog, "personalList")).size(), 1U);
    EXPECT_EQ(Selected(List(*dialog, "sharedList")).size(), 5U);
    EXPECT_TRUE(List(*dialog, "personalList").hasFocus()) << "the focus is back in its list";

    // Putting down a single name leaves a part of the lists chosen, the one situation in which
    // both All and None have something to do.
    Click(List(*dialog, "sharedList"), "Ann");
    EXPECT_TRUE(all.isEnabled());
    EXPECT_TRUE(none.isEnabled());
    QTest::mouseClick(&none, Qt::LeftButton);
    EXPECT_TRUE(all.isEnabled());
    EXPECT_FALSE(none.isEnabled());
    EXPECT_FALSE(Ok(*dialog).isEnabled());

    auto categories = Open<TCategorySearchDialog>(Criterion<CategorySet>{});
    EXPECT_TRUE(Ok(*categories).isEnabled()) << "entries without a category can be searched for";
}

TEST_F(WhoCatSearch, TheDefaultSearchWithAnyOfFollowsTheDefault)
{
    // The Supervisor's default search takes in every assignee.
    const struct {
        const char* name;
        std::function<void(QWidget&)> choose;
        bool isExplicit;
        SetOperator combine;
    } cases[] = {
        {"default search button",
         [](QWidget& d) { QTest::mouseClick(&Button(d, "defaultSearch"), Qt::LeftButton); }, false,
         SetOperator::AnyOf},
        {"all with OR",
         [](QWidget& d) {
             QTest::mouseClick(&Button(d, "all"), Qt::LeftButton);
             QTest::mouseClick(&Ok(d), Qt::LeftButton);
         },
         false, SetOperator::AnyOf},
        {"all with AND",
         [](QWidget& d) {
             // Nested inside the handler of the search dialog, and again set up before the button
             // that opens the operator dialog is pressed.
             TWhenShown combine("booleanOperator", [](QWidget* b) {
                 QTest::mouseClick(Find<QRadioButton>(*b, "allOf"), Qt::LeftButton);
                 QTest::keyClick(b, Qt::Key_Return);
             });
             QTest::mouseClick(&Button(d, "boolean"), Qt::LeftButton);
             EXPECT_TRUE(combine.Ran());
             QTest::mouseClick(&Button(d, "all"), Qt::LeftButton);
             QTest::mouseClick(&Ok(d), Qt::LeftButton);
         },
         true, SetOperator::AllOf},
        {"some with OR",
         [](QWidget& d) {
             Click(List(d, "sharedList"), "Guest");
             QTest::mouseClick(&Ok(d), Qt::LeftButton);
         },
         true, SetOperator::AnyOf},
        {"some with NOT",
         [](QWidget& d) {
             TWhenShown combine("booleanOperator", [](QWidget* b) {
                 QTest::mouseClick(Find<QRadioButton>(*b, "noneOf"), Qt::LeftButton);
                 QTest::keyClick(b, Qt::Key_Return);
             });
             QTest::mouseClick(&Button(d, "boolean"), Qt::LeftButton);
             Click(List(d, "sharedList"), "Guest");
             QTest::mouseClick(&Ok(d), Qt::LeftButton);
         },
         true, SetOperator::NoneOf},
    };
    for (const auto& [name, choose, isExplicit, combine] : cases) {
        TWhenShown search("whoCatSearch", [&](QWidget* dialog) { choose(*dialog); });
        // Passed in with NoneOf, yet the two cases with OR never touch the operator and expect
        // AnyOf: these dialogs start from AnyOf and not from the operator of the present search.
        Criterion<AssigneeSet> present{true, SetOperator::NoneOf, {}};
        const auto result = RunWhoCatSearch(nullptr, present);
        // Cancelling gives no value, so this also proves that the steps closed the dialog with a
        // result. It has to be fatal, since the next lines read the result.
        ASSERT_TRUE(result.has_value()) << name;
        EXPECT_EQ(result->isExplicit, isExplicit) << name;
        EXPECT_EQ(result->combine, combine) << name;
        // Guest is part of each of the five selections, including the default one, which must
        // therefore come back filled in and not just marked as not explicit.
        EXPECT_TRUE(result->selection.sharedNames.Has(guest_.number)) << name;
    }
}

TEST_F(WhoCatSearch, TheDefaultSearchButtonClosesAlsoWhenTheDefaultNamesNobody)
{
    // Such a default search finds every entry; OK alone could not choose it, since it needs a name.
    session_.member.defaultSearch.assignees = {};
    TWhenShown search("whoCatSearch", [](QWidget* dialog) {
        EXPECT_FALSE(Ok(*dialog).isEnabled());
        QTest::mouseClick(&Button(*dialog, "defaultSearch"), Qt::LeftButton);
    });
    const auto result = RunWhoCatSearch(nullptr, Criterion<AssigneeSet>{true, SetOperator::AllOf, {}});
    ASSERT_TRUE(search.Ran());
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->isExplicit);
    // The search passed in asked for AllOf; choosing the default replaces the operator as well as
    // the names.
    EXPECT_EQ(result->combine, SetOperator::AnyOf);
}

TEST_F(WhoCatSearch, AGroupCanBeSearchedForByItself)
{
    TWhenShown search("whoCatSearch", [](QWidget* dialog) {
        TWhenShown members("selectMembers", [](QWidget* group) {
            // Ticks the box of the group and leaves its names alone, so Team comes back in
            // sharedGroups with sharedNames empty. Ann and Guest are not put in its place.
            QTest::keyClick(Find<QCheckBox>(*group, "groupName"), Qt::Key_Space);
            QTest::keyClick(group, Qt::Key_Return);
        });
        Click(List(*dialog, "sharedList"), "Team");
        EXPECT_TRUE(members.Ran());
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    const auto result = RunWhoCatSearch(nullptr, Criterion<AssigneeSet>{});
    ASSERT_TRUE(search.Ran());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->selection.sharedGroups, GroupSet::Of({team_.number}));
    EXPECT_TRUE(result->selection.sharedNames.IsEmpty());
    EXPECT_TRUE(result->isExplicit);
}

// Both the operator and a name are changed before Escape, and neither may get out: the caller
// receives no value and keeps the search it had.
TEST_F(WhoCatSearch, CancelLeavesTheSearchAsItWas)
{
    TWhenShown search("whoCatSearch", [](QWidget* dialog) {
        TWhenShown combine("booleanOperator", [](QWidget* b) {
            QTest::mouseClick(Find<QRadioButton>(*b, "noneOf"), Qt::LeftButton);
            QTest::keyClick(b, Qt::Key_Return);
        });
        QTest::mouseClick(&Button(*dialog, "boolean"), Qt::LeftButton);
        EXPECT_TRUE(combine.Ran());
        Click(List(*dialog, "sharedList"), "Ann");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(RunWhoCatSearch(nullptr, Criterion<AssigneeSet>{}), std::nullopt);
    EXPECT_TRUE(search.Ran());
}

TEST_F(WhoCatSearch, ShowSearchShowsWhatTheViewSearchesFor)
{
    Criterion<AssigneeSet> present{true, SetOperator::AllOf, {}};
    // One item from each of three sections, so that the selection dialog has to bring personal and
    // shared items together in a single list: the group first, then Guest and Mum.
    present.selection.sharedNames.Add(guest_.number);
    present.selection.personalNames.Add(mum_.number);
    present.selection.sharedGroups.Add(team_.number);
    auto dialog = Open<TAssigneeSearchDialog>(present);

    TWhenShown selection("currentSelection", [](QWidget* current) {
        auto* list = Find<TWhoCatListBox>(*current, "memberList");
        EXPECT_THAT(Names(*list), ElementsAre("Team", "Guest", "Mum"));
        // Mum was shown as chosen, so the click takes her off. Return then carries the rest, Team
        // and Guest, back to the lists of the search dialog.
        Click(*list, "Mum");
        QTest::keyClick(current, Qt::Key_Return);
    });
    QTest::mouseClick(&Button(*dialog, "showSelection"), Qt::LeftButton);
    ASSERT_TRUE(selection.Ran());
    EXPECT_THAT(Selected(List(*dialog, "personalList")), IsEmpty()) << "Current Selection took Mum away";
    EXPECT_THAT(Selected(List(*dialog, "sharedList")), ElementsAre("Team", "Guest"));
    // The operator of the present search comes along with its names.
    EXPECT_EQ(dialog->WorkingOperator(), SetOperator::AllOf);

    // Once the user has chosen, the lists are his.
    Click(List(*dialog, "sharedList"), "Ann");
    // From here on the selection dialog shows the lists, with Ann added, and no longer the search
    // the dialog was opened with; Mum stays away. Escape must leave the lists untouched.
    TWhenShown again("currentSelection", [](QWidget* current) {
        EXPECT_THAT(Names(*Find<TWhoCatListBox>(*current, "memberList")),
                    ElementsAre("Team", "Ann", "Guest"));
        QTest::keyClick(current, Qt::Key_Escape);
    });
    QTest::mouseClick(&Button(*dialog, "showSelection"), Qt::LeftButton);
    EXPECT_TRUE(again.Ran());
    EXPECT_THAT(Selected(List(*dialog, "sharedList")), ElementsAre("Team", "Ann", "Guest")) << "Cancel";
}

TEST_F(WhoCatSearch, TypingGoesToANameInEitherListAndShowsItsDescription)
{
    auto dialog = Open<TAssigneeSearchDialog>(Criterion<AssigneeSet>{});
    TWhoCatListBox& personal = List(*dialog, "personalList");
    TWhoCatListBox& shared = List(*dialog, "sharedList");
    auto* description = Find<QLabel>(*dialog, "description");
    ASSERT_TRUE(personal.hasFocus());

    // The only personal name is Mum, so the letter finds nothing in the list with the focus and
    // moves on to the shared one. Caret, focus and description go there together.
    QTest::keyClicks(&personal, QStringLiteral("g"));
    EXPECT_TRUE(shared.hasFocus());
    EXPECT_EQ(shared.CaretRow(), RowOf(shared, "Guest"));
    EXPECT_EQ(description->text(), QStringLiteral("Visits on Fridays"));
    EXPECT_THAT(Selected(shared), IsEmpty()) << "typing only moves";

    // Starts afresh with each letter: after g, a t leads to Team and not to a name beginning with
    // gt.
    QTest::keyClicks(&shared, QStringLiteral("t"));
    EXPECT_EQ(shared.CaretRow(), RowOf(shared, "Team"));
    EXPECT_EQ(description->text(), QStringLiteral("Everyone on the floor"));
    QTest::keyClicks(&shared, QStringLiteral("m"));
    EXPECT_TRUE(personal.hasFocus());
    // Mum has no description, and the one of Team must not be left standing. Qt treats a null and
    // an empty string as equal here.
    EXPECT_EQ(description->text(), QString());
}

// Stands in for the main window and only counts the requests to recompute, doing none of the work.
class TCountingFrame : public TFrame {
public:
    void RecomputeViewSearches() override { ++recomputed; }
    int recomputed = 0;
};

TEST_F(WhoCatSearch, ClosingAfterTheDefaultSearchChangedHasTheViewsRecompute)
{
    // Declared before useFrame and so destroyed after it; the session must not be left pointing at
    // a frame that is gone.
    TCountingFrame frame;
    const TScopedValue<TFrame*> useFrame(session_.services.frame, &frame);
    // The count is never reset, so the unchanged case has to come first: it expects 0, and the
    // changed one then 1.
    for (const bool change : {false, true}) {
        auto dialog = Open<TCategorySearchDialog>(Criterion<CategorySet>{});
        // Done while the dialog is already open, because what matters is a difference between
        // opening and closing. Escape closes it, so the views are told even when the search itself
        // is cancelled.
        if (change)
            session_.member.defaultSearch.categories.sharedNames.Add(0);  // as a set-up dialog would
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_EQ(frame.recomputed, change ? 1 : 0);
    }
}

class WhoCatSingleUser : public TWorkstationTest {
protected:
    void SetUp() override { ASSERT_TRUE(station_.CreateSingleUser()); }
};

/// A dialog on the base that notes which state operations run.
class TStateDialog : public TWhoCatDialog {
public:
    TStateDialog(TDatabaseSession& session, bool readOnly)
        : TWhoCatDialog(session, QStringLiteral("States"), HelpContext{630}, nullptr, readOnly,
                        {.showSelectionText = QStringLiteral("Show sea&rch"), .personal = {}, .shared = {}})
    {
        // Binds to chosen_ in the constructor's body, when all members exist. Virtual calls made
        // while the base is being constructed would not reach the overrides below, so whatever is
        // noted in entered happened later.
        BindLists(kCategoryKinds, SelectionOf(chosen_), true, false);
    }

    // The states in the order they were entered; a state entered twice is listed twice.
    std::vector<int> entered;

private:
    void SetupDialog() override {}
    // Notes the state and then lets the base do its work, without which the buttons would not
    // follow. The other three do the same.
    void EnterState0() override
    {
        entered.push_back(0);
        TWhoCatDialog::EnterState0();
    }
    void EnterState1() override
    {
        entered.push_back(1);
        TWhoCatDialog::EnterState1();
    }
    // Not reached by the test below: its list has a single row, which is either not chosen or
    // everything at once.
    void EnterState2() override
    {
        entered.push_back(2);
        TWhoCatDialog::EnterState2();
    }
    void EnterState3() override
    {
        entered.push_back(3);
        TWhoCatDialog::EnterState3();
    }

    CategorySet chosen_;
};

TEST_F(WhoCatSingleUser, TheStateOperationsRunWhenTheStateChanges)
{
    ASSERT_EQ(WhoCatFindOrAdd(session_, {PersonalCategoryNames, "Only"}).outcome, AddOutcome::Added);
    TStateDialog dialog(session_, false);
    ShowActive(dialog);
    auto* list = Find<TWhoCatListBox>(dialog, "personalList");
    EXPECT_THAT(dialog.entered, ElementsAre(0));
    QTest::keyClick(list, Qt::Key_Space);
    // One key press enters two states, everything first and exactly one after it, so what state 1
    // sets up has the last word over state 3.
    EXPECT_THAT(dialog.entered, ElementsAre(0, 3, 1)) << "the one row there is: everything and exactly one";
    dialog.UpdateButtons(true);
    EXPECT_THAT(dialog.entered, ElementsAre(0, 3, 1)) << "no change, nothing runs";
    // Puts the only row down again, which leads straight back to the state of an empty selection.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_THAT(dialog.entered, ElementsAre(0, 3, 1, 0));

    // Looking only: whatever the lists come to hold, All and None stay greyed.
    TStateDialog looking(session_, true);
    ShowActive(looking);
    // A read-only list takes no clicks or keys, so the row is switched by code and the dialog told
    // to look again.
    Find<TWhoCatListBox>(looking, "personalList")->SetRowSelection(0, true);
    looking.UpdateButtons(true);
    Find<TWhoCatListBox>(looking, "personalList")->SetRowSelection(0, false);
    looking.UpdateButtons(true);
    // The same sequence as in the dialog that can be changed: the state operations do run when
    // looking only, and the buttons stay greyed all the same.
    EXPECT_THAT(looking.entered, ElementsAre(0, 3, 1, 0));
    EXPECT_FALSE(Find<QPushButton>(looking, "all")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(looking, "none")->isEnabled());
    EXPECT_FALSE(OkButton(looking)->isEnabled());
}

TEST_F(WhoCatSingleUser, ShowsOneWideListWithoutAName)
{
    {
        // Nothing to choose from is all of it chosen.
        TCategorySearchDialog empty(session_, {}, nullptr);
        ShowActive(empty);
        EXPECT_FALSE(Find<QPushButton>(empty, "all")->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(empty, "none")->isEnabled());
    }
    ASSERT_EQ(WhoCatFindOrAdd(session_, {PersonalCategoryNames, "Only"}).outcome, AddOutcome::Added);
    TCategorySearchDialog dialog(session_, {}, nullptr);
    ShowActive(dialog);
    EXPECT_FALSE(Find<QWidget>(dialog, "sharedList")->isVisible());
    EXPECT_FALSE(Find<QWidget>(dialog, "sharedLabel")->isVisible());
    EXPECT_FALSE(Find<QWidget>(dialog, "personalLabel")->isVisible());
    auto* personal = Find<TWhoCatListBox>(dialog, "personalList");
    EXPECT_TRUE(personal->isVisible());
    // The right edge of a QRect is its last pixel, not the one after it, hence the 1: from a left
    // edge of 10 to a right edge of 309 the width is 309 - 10 + 1 = 300.
    EXPECT_EQ(personal->width(),
              Find<QWidget>(dialog, "description")->geometry().right() - personal->geometry().left() + 1)
        << "as wide as the dialog's lines below it";
    EXPECT_THAT(personal->RowNames(), ElementsAre("Only"));

    // The one row there is, selected: everything and exactly one at once.
    QTest::keyClick(personal, Qt::Key_Space);
    // All is greyed because nothing is left to choose, while None stays available because the one
    // row can be put down.
    EXPECT_FALSE(Find<QPushButton>(dialog, "all")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(dialog, "none")->isEnabled());
}

}  // namespace
}  // namespace qv
