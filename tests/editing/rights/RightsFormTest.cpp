/*
 * Checks a form with two lists, who may view and who may modify an entry, and the rules that tie
 * one to the other. Choose takes a choice and may put questions to TRightsPrompts, scripted here;
 * Accept writes the result to the entry. The form also fills a template for Multiple Modify, where
 * a list can stay unchanged, members to add live in the entry's buffers and members to take away
 * in oldBuffers, and RightsAnswers carries over to the next form what was changed. Such tests call
 * MakeTemplate before SetRights, since MakeTemplate clears whoCat, where SetRights puts the
 * audiences.
 */
#include "editing/rights/RightsForm.h"

#include "editing/multiple/MultipleModify.h"
#include "editing/rights/WhoCatSnapshot.h"
#include "entries/Entry.h"
#include "support/OpenDatabase.h"

#include <gmock/gmock.h>

#include <deque>

namespace qv {
namespace {

using Choice = RightsItem;
using List = RightsList;

constexpr auto kPrivate = Choice::Private;
constexpr auto kShared = Choice::Shared;
constexpr auto kEveryone = Choice::Everyone;
constexpr auto kUnchanged = Choice::Unchanged;

/// Answers the questions from a script, and records them.
class TScriptedPrompts : public TRightsPrompts {
public:
    std::optional<WhoCatChoice> AskHowToCombine(RightsList list, WhoCatChoice present) override
    {
        asked.emplace_back(list, present);
        return combine;
    }

    bool PickMembers(RightsList list, Audience& viewers, Audience& modifiers) override
    {
        shownViewers = viewers;
        shownModifiers = modifiers;
        ++picks;
        // On a cancel both audiences go back as they came. The picks count has already risen, so a
        // test can tell a cancelled picker from one that was not opened.
        if (!pick)
            return false;
        (list == RightsList::Viewing ? viewers : modifiers) = *pick;
        // The picker must not change the other right: a form that took it back would show it.
        (list == RightsList::Viewing ? modifiers : viewers) = Audience{MemberSet::Of({200})};
        return true;
    }

    // An empty combine plays a cancelled question, an empty pick a cancelled picker. Both keep
    // their value between calls, so a test with several forms sets them again where the script
    // changes.
    std::optional<WhoCatChoice> combine = WhoCatChoice::SelectMore;
    std::optional<Audience> pick;
    std::vector<std::pair<RightsList, WhoCatChoice>> asked;
    Audience shownViewers;
    Audience shownModifiers;
    int picks = 0;
};

Audience Members(std::initializer_list<int> members, std::initializer_list<int> groups = {})
{
    return {MemberSet::Of(members), GroupSet::Of(groups)};
}

class RightsFormTest : public TNetworkDatabaseTest {
protected:
    void SetUp() override
    {
        TNetworkDatabaseTest::SetUp();
        // The expectations rest on the current member being the owner whom SetRights enters, so a
        // different member stops the test here.
        ASSERT_EQ(gMemberNumber, kAnn);
        entry_.InitNew(EntryType::Schedule);
        SetRights({});
    }

    // Replaces the rights as a whole, adds Chosen whatever the caller passed, and makes Ann the
    // owner again. Just the working buffers change: in a template, the copy in oldBuffers keeps
    // its audiences.
    void SetRights(Flags<Right> rights, Audience viewers = {}, Audience modifiers = {})
    {
        EntryHeader& header = entry_.Header();
        header.rights = rights;
        header.rights.Set(Right::Chosen);
        header.SetOwner(kAnn);
        entry_.buffers.whoCat.viewers = viewers;
        entry_.buffers.whoCat.modifiers = modifiers;
    }

    /// A Multiple Modify template, as the entry dialog opens one.
    void MakeTemplate()
    {
        entry_.buffers.whoCat = {};
        // Saved only after whoCat is emptied, so that the copy, too, starts with nobody to take
        // away.
        entry_.SaveOriginal();
        SetRightsChoice(entry_, WhoCatPart::Viewers, WhoCatChoice::SelectMore);
        SetRightsChoice(entry_, WhoCatPart::Modifiers, WhoCatChoice::SelectMore);
    }

    Flags<Right> RightBits() const
    {
        // Keeps the four view and modify bits. Chosen lies outside the mask, so it can stay set
        // while the result equals an empty set of rights.
        return Flags<Right>::FromBits(static_cast<std::uint16_t>(entry_.Header().rights.Bits() & 0x0F));
    }

    TEntry entry_{session_};
    TScriptedPrompts prompts_;
};

TEST_F(RightsFormTest, OpensOnTheEntrysRightsAndOffersUnchangedOnlyInMultipleModify)
{
    // In {1, 1, 0} the numbers say whether viewing, modifying and the delete right were changed.
    // With EveryoneViews, such a form opens on Everyone and Private, yet still offers Unchanged,
    // which one with the default answers {} does not. A read-only form offers just the choice it
    // shows, here Shared.
    const struct {
        Flags<Right> rights;
        RightsAnswers answers;
        bool readOnly;
        Choice viewing, modifying;
        std::vector<Choice> items;
    } cases[] = {
        {{}, {}, false, kPrivate, kPrivate, {kPrivate, kShared, kEveryone}},
        {{Right::ViewShared, Right::ModifyShared},
         {},
         false,
         kShared,
         kShared,
         {kPrivate, kShared, kEveryone}},
        {{Right::EveryoneViews, Right::ModifyShared}, {}, true, kEveryone, kShared, {kShared}},
        {{Right::EveryoneViews, Right::EveryoneModifies},
         RightsAnswers::ForMultipleModify(),
         false,
         kUnchanged,
         kUnchanged,
         {kPrivate, kShared, kEveryone, kUnchanged}},
        // After an earlier OK in Multiple Modify that changed both, the template's rights show again.
        {{Right::EveryoneViews},
         {1, 1, 0},
         false,
         kEveryone,
         kPrivate,
         {kPrivate, kShared, kEveryone, kUnchanged}},
    };
    for (const auto& c : cases) {
        SetRights(c.rights);
        const TRightsForm form(entry_, c.readOnly, c.answers, prompts_);
        EXPECT_EQ(form.Choice(List::Viewing), c.viewing) << c.rights.Bits();
        EXPECT_EQ(form.Choice(List::Modifying), c.modifying) << c.rights.Bits();
        EXPECT_EQ(form.Items(List::Modifying), c.items) << c.rights.Bits();
    }
}

TEST_F(RightsFormTest, OneListsChoiceCarriesTheOtherAlongOnlyWhereItMust)
{
    // A choice in one list, from a start, and the states after it.
    const struct {
        Choice viewing, modifying;
        List list;
        Choice chosen;
        Choice viewingAfter, modifyingAfter;
    } cases[] = {
        // Whoever may modify may view.
        {kPrivate, kPrivate, List::Modifying, kEveryone, kEveryone, kEveryone},
        {kShared, kShared, List::Modifying, kEveryone, kEveryone, kEveryone},
        // Nobody else to view: nobody else to modify.
        {kEveryone, kEveryone, List::Viewing, kPrivate, kPrivate, kPrivate},
        {kEveryone, kShared, List::Viewing, kPrivate, kPrivate, kPrivate},
        {kEveryone, kEveryone, List::Modifying, kPrivate, kEveryone, kPrivate},
        {kPrivate, kPrivate, List::Viewing, kEveryone, kEveryone, kPrivate},
        // Unchanged puts back its own list only; it used to let everyone view and modify.
        {kPrivate, kPrivate, List::Modifying, kUnchanged, kPrivate, kUnchanged},
        {kShared, kPrivate, List::Viewing, kUnchanged, kUnchanged, kPrivate},
        {kEveryone, kEveryone, List::Viewing, kUnchanged, kUnchanged, kEveryone},
    };
    const auto rightsOf = [](Choice viewing, Choice modifying) {
        Flags<Right> rights;
        rights.Set(Right::EveryoneViews, viewing == kEveryone);
        rights.Set(Right::ViewShared, viewing == kShared);
        rights.Set(Right::EveryoneModifies, modifying == kEveryone);
        rights.Set(Right::ModifyShared, modifying == kShared);
        return rights;
    };
    for (const auto& c : cases) {
        SetRights(rightsOf(c.viewing, c.modifying));
        // Answers of 1 make the lists open on the rights just set, while Unchanged remains on
        // offer. No case chooses Shared, so the picker plays no part.
        TRightsForm form(entry_, false, {1, 1, 0}, prompts_);
        form.Choose(c.list, c.chosen);
        EXPECT_EQ(form.Choice(List::Viewing), c.viewingAfter) << int(c.list) << ' ' << int(c.chosen);
        EXPECT_EQ(form.Choice(List::Modifying), c.modifyingAfter) << int(c.list) << ' ' << int(c.chosen);
    }
}

TEST_F(RightsFormTest, UnchangedMeansNothingOutsideMultipleModify)
{
    SetRights({Right::EveryoneViews});
    // With default answers the form is not in Multiple Modify, so choosing Unchanged has to be
    // ignored rather than take the right away.
    TRightsForm form(entry_, false, {}, prompts_);
    form.Choose(List::Viewing, kUnchanged);
    EXPECT_EQ(form.Choice(List::Viewing), kEveryone);
}

TEST_F(RightsFormTest, ModifiersAreAlwaysViewersAndViewersNarrowTheModifiers)
{
    // Chosen modifiers make a private entry shared for viewing, with them among the viewers.
    SetRights({});
    {
        TRightsForm form(entry_, false, {}, prompts_);
        prompts_.pick = Members({kBob}, {3});
        // The pick puts Bob and group 3 into both audiences. Ann, the owner, is not among them
        // yet; she is added by Accept.
        form.Choose(List::Modifying, kShared);
        EXPECT_EQ(form.Choice(List::Viewing), kShared);
        EXPECT_EQ(form.Modifiers(), Members({kBob}, {3}));
        EXPECT_EQ(form.Viewers(), Members({kBob}, {3}));
    }
    // Viewers chosen after everyone could modify: every member and group may modify, as far as they view.
    SetRights({Right::EveryoneViews, Right::EveryoneModifies});
    {
        TRightsForm form(entry_, false, {}, prompts_);
        prompts_.pick = Members({kBob, kCy}, {5});
        // The modifiers become everybody cut down to the viewers just picked: all members and
        // groups, intersected with Bob, Cy and group 5. The list has to go from Everyone to
        // Shared, or people outside the viewers could modify what they cannot view.
        form.Choose(List::Viewing, kShared);
        EXPECT_EQ(form.Choice(List::Modifying), kShared);
        EXPECT_EQ(form.Modifiers(), Members({kBob, kCy}, {5}));
        EXPECT_EQ(prompts_.shownViewers, Audience{}) << "the picker starts from the entry's viewers";
    }
    // And viewers chosen while some may modify keep only the modifiers who still view.
    SetRights({Right::ViewShared, Right::ModifyShared}, Members({kAnn, kBob, kCy}),
              Members({kAnn, kBob, kCy}));
    {
        TRightsForm form(entry_, false, {}, prompts_);
        prompts_.pick = Members({kAnn, kCy});
        // Ann, Bob and Cy cut down to the picked Ann and Cy leaves those two. A form that took
        // over member 200, which the scripted picker writes into the other audience, would end up
        // with nobody.
        form.Choose(List::Viewing, kShared);
        EXPECT_EQ(form.Modifiers(), Members({kAnn, kCy}));
    }
}

TEST_F(RightsFormTest, ACancelledPickerPutsTheStateAndTheMembersBack)
{
    SetRights({Right::EveryoneViews, Right::EveryoneModifies});
    TRightsForm form(entry_, false, {}, prompts_);
    prompts_.pick.reset();
    form.Choose(List::Viewing, kShared);
    EXPECT_EQ(prompts_.picks, 1);
    EXPECT_EQ(form.Choice(List::Viewing), kEveryone);
    EXPECT_EQ(form.Choice(List::Modifying), kEveryone);
    // An accepted pick would have given the modifiers a list of their own, so the empty audience
    // shows that nothing of that step was left behind.
    EXPECT_EQ(form.Modifiers(), Audience{});
}

TEST_F(RightsFormTest, OkGivesTheOwnerBothRightsAndEveryoneNoList)
{
    // Ann, as owner, joins a stored list, so the viewer Bob becomes Ann and Bob. Private drops a
    // list left over from before and stores Ann alone. Everyone as viewers stores an empty list,
    // but the modifiers still hold Ann when everyone may modify. With both lists Shared, the
    // modifier Cy joins the viewers, while group 2 is stored with the modifiers alone.
    const struct {
        Choice viewing, modifying;
        Audience viewers, modifiers;
        Flags<Right> rights;
        Audience storedViewers, storedModifiers;
    } cases[] = {
        {kPrivate, kPrivate, Members({kBob}), Members({kBob}), {}, Members({kAnn}), Members({kAnn})},
        {kEveryone, kPrivate, Members({kBob}), {}, {Right::EveryoneViews}, {}, Members({kAnn})},
        {kEveryone,
         kEveryone,
         Members({kBob}),
         Members({kBob}),
         {Right::EveryoneViews, Right::EveryoneModifies},
         {},
         Members({kAnn})},
        {kShared,
         kPrivate,
         Members({kBob}, {1}),
         {},
         {Right::ViewShared},
         Members({kAnn, kBob}, {1}),
         Members({kAnn})},
        // The modifiers view too.
        {kShared,
         kShared,
         Members({kBob}),
         Members({kCy}, {2}),
         {Right::ViewShared, Right::ModifyShared},
         Members({kAnn, kBob, kCy}),
         Members({kAnn, kCy}, {2})},
        {kEveryone,
         kShared,
         {},
         Members({kCy}),
         {Right::EveryoneViews, Right::ModifyShared},
         {},
         Members({kAnn, kCy})},
    };
    for (const auto& c : cases) {
        Flags<Right> rights;
        rights.Set(Right::EveryoneViews, c.viewing == kEveryone);
        rights.Set(Right::ViewShared, c.viewing == kShared);
        rights.Set(Right::EveryoneModifies, c.modifying == kEveryone);
        rights.Set(Right::ModifyShared, c.modifying == kShared);
        SetRights(rights, c.viewers, c.modifiers);
        TRightsForm form(entry_, false, {}, prompts_);
        ASSERT_TRUE(form.Accept(false));
        EXPECT_EQ(RightBits(), c.rights) << int(c.viewing) << int(c.modifying);
        EXPECT_EQ(entry_.buffers.whoCat.viewers, c.storedViewers) << int(c.viewing) << int(c.modifying);
        EXPECT_EQ(entry_.buffers.whoCat.modifiers, c.storedModifiers) << int(c.viewing) << int(c.modifying);
        EXPECT_TRUE(entry_.Header().rights.Has(Right::Chosen)) << "outside Multiple Modify it stays";
    }
}

TEST_F(RightsFormTest, OnlyTheOwnerChangesTheDeleteRightAndAReadOnlyFormNothing)
{
    SetRights({});
    {
        TRightsForm form(entry_, false, {}, prompts_);
        EXPECT_TRUE(form.MayChangeDeleteRight());
        ASSERT_TRUE(form.Accept(true));
        EXPECT_TRUE(entry_.Header().flagByte.Has(EntryFlag::ModifiersMayDelete));
    }
    entry_.Header().SetOwner(kBob);
    {
        TRightsForm form(entry_, false, {}, prompts_);
        EXPECT_FALSE(form.MayChangeDeleteRight());
        // Accept succeeds for a member who is not the owner, but the false is disregarded and the
        // flag set above stays.
        ASSERT_TRUE(form.Accept(false));
        EXPECT_TRUE(entry_.Header().flagByte.Has(EntryFlag::ModifiersMayDelete));
    }

    // SetRights makes Ann the owner again, so what blocks the delete right below is the read-only
    // form, not the ownership.
    SetRights({Right::ViewShared}, Members({kAnn, kBob}));
    const EntryBuffers before = entry_.buffers;
    TRightsForm form(entry_, true, {}, prompts_);
    form.Choose(List::Modifying, kEveryone);
    form.Choose(List::Viewing, kShared);  // shows the viewers, changes nothing
    EXPECT_EQ(prompts_.picks, 1);
    EXPECT_FALSE(form.MayChangeDeleteRight());
    EXPECT_FALSE(form.Accept(false));
    EXPECT_EQ(entry_.buffers, before);
}

TEST_F(RightsFormTest, MultipleModifyRecordsWhatChangedInTheTemplate)
{
    MakeTemplate();
    SetRights({Right::EveryoneViews, Right::EveryoneModifies});
    TRightsForm form(entry_, false, RightsAnswers::ForMultipleModify(), prompts_);
    EXPECT_EQ(form.DeleteRight(), std::nullopt);

    // Nothing touched: both unchanged, the delete right too.
    ASSERT_TRUE(form.Accept(std::nullopt));
    EXPECT_EQ(form.Answers().viewing, 0);
    EXPECT_EQ(form.Answers().modifying, 0);
    EXPECT_EQ(form.Answers().deleteRight, 0);
    // In a template Chosen tells whether viewing is left alone: it stays set while viewing is
    // unchanged, and a changed viewing right clears it.
    EXPECT_TRUE(entry_.Header().rights.Has(Right::Chosen)) << "viewing unchanged";
    EXPECT_FALSE(ModifyRightsChanged(entry_));

    TRightsForm again(entry_, false, form.Answers(), prompts_);
    // Just the viewing list is touched, but modifying counts as changed too: with nobody else
    // viewing, nobody else may modify. Left on Unchanged, it could leave entries that others
    // modify without being able to view them.
    again.Choose(List::Viewing, kPrivate);
    ASSERT_TRUE(again.Accept(true));
    EXPECT_EQ(again.Answers().viewing, 1);
    EXPECT_EQ(again.Answers().modifying, 1);
    EXPECT_EQ(again.Answers().deleteRight, 1);
    EXPECT_FALSE(entry_.Header().rights.Has(Right::Chosen));
    EXPECT_TRUE(ModifyRightsChanged(entry_));
    EXPECT_TRUE(entry_.Header().flagByte.Has(EntryFlag::ModifiersMayDelete));
}

TEST_F(RightsFormTest, MultipleModifyAsksHowMembersCombineAndPutsTheTemplateBackOnCancel)
{
    MakeTemplate();
    SetRights({});
    // An earlier pick added BOB to the viewers and took CY from them.
    entry_.buffers.whoCat.viewers = Members({kBob});
    entry_.oldBuffers->whoCat.viewers = Members({kCy});
    const EntryBuffers working = entry_.buffers;
    const EntryBuffers saved = *entry_.oldBuffers;

    // The first case cancels the question itself, with a picker that would have accepted, so it
    // fails if the picker's result is used regardless. The other three answer the question and
    // cancel the picker, and whatever the form did to the template for that answer has to be
    // undone.
    const struct {
        std::optional<WhoCatChoice> combine;
        bool pickerAccepts;
    } cancelled[] = {
        {std::nullopt, true},
        {WhoCatChoice::ReplaceAll, false},
        {WhoCatChoice::Deselect, false},
        {WhoCatChoice::SelectMore, false},
    };
    for (const auto& c : cancelled) {
        TRightsForm form(entry_, false, {1, 1, 0}, prompts_);
        prompts_.combine = c.combine;
        prompts_.pick = c.pickerAccepts ? std::optional(Members({kAnn})) : std::nullopt;
        form.Choose(List::Viewing, kShared);
        EXPECT_EQ(form.Choice(List::Viewing), kPrivate);
        EXPECT_EQ(form.Viewers(), Members({kBob}));
        EXPECT_EQ(entry_.buffers, working) << "both copies, and the choice word";
        EXPECT_EQ(*entry_.oldBuffers, saved);
    }
    // After the cancelled ReplaceAll and Deselect, the question is still handed SelectMore, the
    // choice that MakeTemplate set, so the cancelled answers left no trace.
    EXPECT_EQ(prompts_.asked.back(), std::pair(List::Viewing, WhoCatChoice::SelectMore));
}

TEST_F(RightsFormTest, MultipleModifyKeepsTheMembersToAddInTheTemplateAndThoseToTakeAwayInItsCopy)
{
    MakeTemplate();
    SetRights({});
    {
        TRightsForm form(entry_, false, {1, 1, 0}, prompts_);
        prompts_.combine = WhoCatChoice::ReplaceAll;
        prompts_.pick = Members({kBob});
        form.Choose(List::Modifying, kShared);
        ASSERT_TRUE(form.Accept(std::nullopt));
        // A replacement is expressed through both copies: the buffers hold whom to add, the picked
        // Bob plus the owner, and oldBuffers holds the complement of the empty sets, which is
        // every member and group.
        EXPECT_EQ(entry_.buffers.whoCat.modifiers, Members({kAnn, kBob}));
        EXPECT_EQ(entry_.oldBuffers->whoCat.modifiers, (Audience{~MemberSet{}, ~GroupSet{}}))
            << "replace all takes every member away first";
        EXPECT_EQ(qv::RightsChoice(entry_, WhoCatPart::Modifiers), WhoCatChoice::ReplaceAll);
    }
    {
        // Works on the template as the first form left it; that is what shows that an OK on
        // viewing keeps the combining choice made for modifying.
        TRightsForm form(entry_, false, {1, 1, 0}, prompts_);
        prompts_.combine = WhoCatChoice::Deselect;
        prompts_.pick = Members({kCy}, {4});
        form.Choose(List::Viewing, kShared);
        EXPECT_EQ(prompts_.shownViewers, Audience{}) << "the picker starts from nobody to take away";
        ASSERT_TRUE(form.Accept(std::nullopt));
        EXPECT_EQ(entry_.oldBuffers->whoCat.viewers, Members({kCy}, {4}));
        // Cy now stands in the copy of those to take away, so he must not be among those to add as
        // well.
        EXPECT_FALSE(entry_.buffers.whoCat.viewers.members.Has(kCy));
        EXPECT_EQ(qv::RightsChoice(entry_, WhoCatPart::Viewers), WhoCatChoice::Deselect);
        EXPECT_EQ(qv::RightsChoice(entry_, WhoCatPart::Modifiers), WhoCatChoice::ReplaceAll)
            << "the other right's stays";
    }
}

TEST_F(RightsFormTest, ASnapshotPutsBackBothCopiesAndTheTemplateWords)
{
    MakeTemplate();
    entry_.buffers.whoCat.items.categories.sharedNames.Add(7);
    const EntryBuffers working = entry_.buffers;
    const EntryBuffers saved = *entry_.oldBuffers;
    const TWhoCatSnapshot snapshot(entry_);
    // The changes are of different kinds, a merge of category sets, a combining choice and two
    // header fields, so a snapshot that kept just the audiences would fail.
    MergeWhoCatSets(entry_, WhoCatPart::Categories, WhoCatChoice::ReplaceAll);
    SetRightsChoice(entry_, WhoCatPart::Modifiers, WhoCatChoice::Deselect);
    entry_.Header().leftMargin = 1;
    entry_.Header().rights.Clear(Right::Chosen);
    snapshot.Restore();
    EXPECT_EQ(entry_.buffers, working);
    EXPECT_EQ(*entry_.oldBuffers, saved);
}

}  // namespace
}  // namespace qv
