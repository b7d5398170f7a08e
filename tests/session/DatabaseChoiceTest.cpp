/*
 * Runs CarryOutDatabaseChoice on real files in the fixture's directory and checks three results of
 * each choice: the outcome handed back to the dialog, the texts shown to the user, and the
 * database that the session has open afterwards. The fixture begins with TEST open, so a refused
 * or failed choice is proved by TEST being open at the end. TakeTexts also empties the list of
 * texts, which lets a loop expect exactly one text in each pass. The name rule that the choices
 * rely on is tested by itself first.
 */
#include "session/DatabaseChoice.h"

#include "platform/CodePage.h"
#include "platform/Faults.h"
#include "platform/Paths.h"
#include "session/DatabaseName.h"
#include "storage/storfmgr/FileExtensions.h"
#include "storage/userdef/UserProfile.h"
#include "support/FileSetCheck.h"
#include "support/OpenDatabase.h"

#include <filesystem>

namespace qv {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

using Next = ChoiceOutcome::Next;

constexpr ChoiceOutcome kStay{Next::Stay};
constexpr ChoiceOutcome kClose{Next::Close};
constexpr char kInvalidName[] =
    "A database name has one to eight letters, digits or the characters $ % ' - _ @ ~ ` ! ( ) { } ^ # &, and "
    "no dot, space or path.";

TEST(DatabaseName, FollowsTheRuleOfDosFileNames)
{
    // The edge cases are the full length of eight characters and LPT0, which passes although lpt9
    // below does not: the device names are numbered from 1.
    for (const char* name : {"TEAM", "team_1", "$money", "a-b~c", "(x){y}", "12345678", "\xC4rger", "LPT0"})
        EXPECT_TRUE(IsValidDatabaseName(name)) << name;
    // Reserved device names fail in any mix of case, and 123456789 fails for its ninth character
    // alone. A byte above 127 is not refused as such: two fail here, but the one in the list above
    // passes.
    for (const char* name :
         {"",    "123456789", "a/b",  "..",   ".",    "a\\b",   "*",       "a?b",  "team.str",
          "a b", "a:b",       "a\"b", "a<b",  "a|b",  "a+b",    "a,b",     "a;b",  "a=b",
          "[x]", "CON",       "nul",  "Com1", "lpt9", "clock$", "\x80uro", "\xA7", "a\tb"})
        EXPECT_FALSE(IsValidDatabaseName(name)) << name;
}

class Choice : public TOpenDatabaseTest {
protected:
    // An empty directory stands for the fixture's own, so a test can't use this helper to pass an
    // empty directory on. No closeViews callback is given either; the test that needs one calls
    // CarryOutDatabaseChoice itself.
    ChoiceOutcome Choose(DatabaseAction action, std::string name, std::string directory = {})
    {
        return CarryOutDatabaseChoice(session_, {.action = action,
                                                 .directory = directory.empty() ? directory_ : directory,
                                                 .name = std::move(name)});
    }

    // Looks for a file of any database kind under the name, so a half-made database counts as
    // something.
    bool NothingNamed(std::string_view name) const { return !AnyDatabaseFileExists(directory_, name); }

    void ExpectOpenAs(std::string_view name)
    {
        EXPECT_TRUE(session_.isOpen);
        EXPECT_EQ(session_.header.Name(), name);
    }
};

TEST_F(Choice, ANameThatCannotNameADatabaseKeepsTheDialogOpen)
{
    // Each name must be refused for all three actions, with the same text and before anything
    // changes. The last one has nine characters, one too many.
    for (const char* name : {"../TEST", "..", "a/b", "*", "T?ST", "TEST.STR", "toolong12"}) {
        for (const DatabaseAction action :
             {DatabaseAction::Open, DatabaseAction::Create, DatabaseAction::Rename}) {
            SCOPED_TRACE(testing::Message() << name << " " << static_cast<int>(action));
            EXPECT_EQ(Choose(action, name), kStay);
            EXPECT_THAT(user_.TakeTexts(), ElementsAre(kInvalidName));
            ExpectOpenAs("TEST");
        }
    }
    // Counts what lies directly in the directory, subdirectories included but not entered. A
    // refused name that still made a file would raise the count, and so would a new file in the
    // fixture.
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(directory_)), 10);
}

TEST_F(Choice, AnEmptyNameDoesNothing)
{
    EXPECT_EQ(Choose(DatabaseAction::Create, ""), kStay);
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
    ExpectOpenAs("TEST");
}

TEST_F(Choice, TheViewsAreAskedToCloseOnlyOnceTheChoiceHasPassedItsChecks)
{
    // An empty main store is enough for the choice of OTHER to pass its checks and reach the
    // question to the views. They refuse, so the file is never opened.
    WriteFile(Path("OTHER.STR"), Bytes{});
    const struct {
        DatabaseAction action;
        const char* name;
        // The answer that the views would give. It is true in the first three cases, so their
        // kStay can only come from a check made earlier.
        bool viewsClose;
        ChoiceOutcome outcome;
        bool asked;
    } cases[] = {
        {DatabaseAction::Create, "TEST", true, kStay, false},  // File already exists.
        {DatabaseAction::Create, "a/b", true, kStay, false},   // not a name
        {DatabaseAction::Open, "a*", true, kStay, false},      // not a name
        {DatabaseAction::Create, "Team", false, {Next::Cancel}, true},
        {DatabaseAction::Open, "OTHER", false, {Next::Cancel}, true},
        {DatabaseAction::Rename, "TEST", false, kClose, false},  // the views stay over a rename
    };
    for (const auto& [action, name, viewsClose, outcome, asked] : cases) {
        SCOPED_TRACE(testing::Message() << name << " " << static_cast<int>(action));
        int asks = 0;
        const auto closeViews = [&] {
            ++asks;
            return viewsClose;
        };
        EXPECT_EQ(CarryOutDatabaseChoice(session_, {.action = action, .directory = directory_, .name = name},
                                         closeViews),
                  outcome);
        // Counts the calls, so asking twice fails the test just as not asking does.
        EXPECT_EQ(asks, asked ? 1 : 0);
        // Some cases leave a text and others none; what was said is not the point here, so the
        // list is emptied for the next pass.
        user_.TakeTexts();
        ExpectOpenAs("TEST");
    }
    // The cancelled creation must have stopped before its first file.
    EXPECT_TRUE(NothingNamed("Team"));
}

TEST_F(Choice, CreatesAndOpensANewDatabase)
{
    EXPECT_EQ(Choose(DatabaseAction::Create, "Team"), kClose);
    ExpectOpenAs("Team");
    EXPECT_TRUE(IsFileSetSound(Path("Team")));
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(Choice, PublicCreatesOnlyInASingleUserInstallation)
{
    // This flag is the one difference from the creation of Team that succeeds in the test above.
    gUserProfile.singleUserInstallation = false;
    EXPECT_EQ(Choose(DatabaseAction::Create, "Team"), kStay);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("You do not have modify rights for this file"));
    EXPECT_TRUE(NothingNamed("Team"));
    ExpectOpenAs("TEST");
}

TEST_F(Choice, CreatingUnderTheNameOfAnyDatabaseFileIsRefused)
{
    // One file of any kind is enough to take the name. The last three belong to no whole database.
    for (const char* file : {"TEST.STR", "old.mst", "Half.bkt", "Part.Lmp"}) {
        SCOPED_TRACE(file);
        // TEST.STR is the main store of the open database, so it must not be overwritten with the
        // one byte.
        if (!FileExists(Path(file)))
            WriteFile(Path(file), Bytes{'x'});
        // Takes the part before the dot: in old.mst the dot is at 3, which gives "old". AnsiUpper
        // then asks for OLD, so the clash must be found whatever the case.
        const std::string name(file, std::string_view(file).find('.'));
        EXPECT_EQ(Choose(DatabaseAction::Create, AnsiUpper(name)), kStay);
        EXPECT_THAT(user_.TakeTexts(), ElementsAre("File already exists."));
        ExpectOpenAs("TEST");
    }
    EXPECT_EQ(ReadFile(Path("old.mst")), Bytes{'x'});
    EXPECT_TRUE(IsFileSetSound(Path("TEST")));
}

TEST_F(Choice, AFailedCreationIsReportedLeavesNoFileAndReopensTheDatabaseBefore)
{
    int failures = 0;
    // Fails the first write, then the second and so on, with a fresh creation each time. The loop
    // has no limit of its own: it ends when NEW survives, or when an assertion fails.
    for (int nth = 1;; ++nth) {
        SCOPED_TRACE(nth);
        InjectWriteFault(nth, WriteFault::FailOnce);
        const ChoiceOutcome outcome = Choose(DatabaseAction::Create, "NEW");
        // Tells whether the fault was met. A creation that left no files without meeting it failed
        // for some other reason, and the assertion below stops the loop.
        const bool faulted = ClearWriteFault();
        // From some write on, the new database is made and only its opening meets the fault.
        if (!NothingNamed("NEW")) {
            EXPECT_TRUE(IsFileSetSound(Path("NEW")));
            break;
        }
        ASSERT_TRUE(faulted);
        ASSERT_EQ(outcome, kStay);
        EXPECT_THAT(user_.TakeTexts(), testing::Not(IsEmpty()));
        ExpectOpenAs("TEST");
        ++failures;
    }
    // Guards against a fault that is met too late or not at all: the loop must fail at least
    // eleven times, so NEW may survive at the twelfth write at the earliest.
    EXPECT_GT(failures, 10);
}

TEST_F(Choice, ADatabaseThatWillNotOpenGivesWayToTheOneBefore)
{
    WriteFile(Path("BROKEN.EMP"), Bytes{'x'});
    EXPECT_EQ(Choose(DatabaseAction::Open, "BROKEN"), kStay);
    // Other texts may come with this one, hence Contains and not ElementsAre.
    EXPECT_THAT(user_.TakeTexts(), Contains("Unable to open database."));
    ExpectOpenAs("TEST");
}

TEST_F(Choice, AMissingDirectoryIsNamed)
{
    EXPECT_EQ(Choose(DatabaseAction::Create, "NEW", Path("nowhere/")), kStay);
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("The directory " + Path("nowhere/") + " does not exist."));
}

TEST_F(Choice, RenamesAndOpensUnderTheNewName)
{
    EXPECT_EQ(Choose(DatabaseAction::Rename, "NEW"), kClose);
    ExpectOpenAs("NEW");
    EXPECT_TRUE(NothingNamed("TEST"));
    // Only the case differs from the present name, so the database's own files must not count as a
    // name already taken.
    EXPECT_EQ(Choose(DatabaseAction::Rename, "new"), kClose);
    ExpectOpenAs("new");
    EXPECT_THAT(user_.TakeTexts(), IsEmpty());
}

TEST_F(Choice, AWrongSystemLocationKeepsTheDialogOpenAtItsField)
{
    const ChoiceOutcome outcome = CarryOutDatabaseChoice(session_, {.action = DatabaseAction::Rename,
                                                                    .directory = directory_,
                                                                    .name = "NEW",
                                                                    .systemLocation = "/nowhere"});
    // The outcome also names the field at fault, which a plain kStay does not. The name NEW was
    // fine, yet nothing may be renamed once the location is refused.
    EXPECT_EQ(outcome, (ChoiceOutcome{Next::Stay, ChoiceField::SystemLocation}));
    EXPECT_THAT(user_.TakeTexts(), ElementsAre("Invalid system location."));
    ExpectOpenAs("TEST");
    EXPECT_TRUE(NothingNamed("NEW"));
}

}  // namespace
}  // namespace qv
