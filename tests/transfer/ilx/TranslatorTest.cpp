/*
 * Drives TTranslator, which loads a translator library and passes each step of a transfer on to
 * it. A session has a fixed order: SetApps, BeginSession, SetPIM, GetSections, SetSections,
 * SetFiles, Translate, EndSession. The tests run it with the program's own library, break the
 * order on purpose, and swap in libraries that lack calls or will not start. Files and the profile
 * live in the sandbox of the fixture.
 */
#include "transfer/ilx/Translator.h"

#include "platform/Paths.h"
#include "storage/settings/Profile.h"
#include "support/Sandbox.h"
#include "transfer/ilif/IntelliLinkFile.h"

#include <filesystem>

namespace qv {
namespace {

// Identifiers of the two applications in the library's list. The first test holds them to these
// values, and the others pass them to SetApps.
constexpr std::uint16_t kOwn = 1;
constexpr std::uint16_t kFile = 2;

class Translator : public TSandbox {
protected:
    /// A library that was loaded once stays loaded under its path, so each arrangement has a directory of its
    /// own.
    std::string Install(const char* library, const char* directory)
    {
        // The slash is needed twice: the library name is appended directly, and InstallDirectory
        // is compared with this very text.
        const std::string folder = Path(directory) + '/';
        std::filesystem::create_directories(folder);
        // The link gives the test library the one name that TTranslator looks for. create_symlink
        // throws if the link exists, so a directory serves for one Install in a test.
        std::filesystem::create_symlink(ProgramDirectory() + library, folder + TTranslator::kLibraryName);
        return folder;
    }

    std::unique_ptr<TTranslator> StartOurs()
    {
        std::unique_ptr<TTranslator> translator;
        // The empty directory selects the library beside the program. EXPECT does not stop here,
        // so callers check the pointer before they use it.
        EXPECT_EQ(TTranslator::StartUp("", translator), ilx::kOk);
        return translator;
    }

    /// An intermediate file of one Schedule section with one record.
    void WriteIntermediateFile(const std::string& path)
    {
        // One Text field and one record are enough, since the tests compare the file as a whole
        // and do not look into it.
        IlifFile file;
        std::uint16_t count = 1;
        ASSERT_EQ(ILIFOpen(file, 0, path, IlifMode::Create, count), IlifStatus::Ok);
        IlifSection* section = ILIFAddSection(file, "Schedule", 1);
        ASSERT_NE(section, nullptr);
        ASSERT_EQ(ILIFDefineField(file, *section, "Text", 0, IlifFieldKind::Text), IlifStatus::Ok);
        Bytes record(64);
        ASSERT_EQ(ILIFInitRecord(file, *section, record), IlifStatus::Ok);
        ASSERT_EQ(ILIFSetField(file, *section, record, "Text", AsBytes("Dentist")), IlifStatus::Ok);
        ASSERT_EQ(ILIFWriteRecord(file, *section, record), IlifStatus::Ok);
        ASSERT_EQ(ILIFClose(file), IlifStatus::Ok);
    }

    /// One kind through a whole session, as a transfer runs it.
    static std::uint16_t TranslateSchedule(TTranslator& translator, std::uint16_t from, std::uint16_t to,
                                           const std::string& source, const std::string& destination)
    {
        translator.SetValue(TTranslator::kComPortValue, 2);
        translator.SetValue(TTranslator::kRamCardValue, 0);
        // From here a status other than zero skips the remaining steps, so the caller sees the
        // status of the first step that failed.
        std::uint16_t status = translator.SetApps(from, to);
        if (status == 0)
            status = translator.BeginSession();
        std::vector<IlxSectionChoice> first;
        std::vector<IlxSectionChoice> second;
        if (status == 0)
            status = translator.SetPIM(IlxKind::Schedule);
        if (status == 0)
            status = translator.GetSections(first, second);
        // Each end must offer exactly one section, or the [0] below would have no clear meaning.
        // 0xFFFF differs from every status the tests expect.
        if (status == 0 && (first.size() != 1 || second.size() != 1))
            return 0xFFFF;
        if (status == 0)
            status = translator.SetSections(first[0].id, second[0].id);
        if (status == 0)
            status = translator.SetFiles(source, destination);
        if (status == 0)
            status = translator.Translate(true);
        // Also reached when a step failed, even SetApps, so that the same translator can run the
        // next case.
        translator.EndSession();
        return status;
    }
};

TEST_F(Translator, OffersTheProgramAndTheIntermediateFile)
{
    // Nothing has been written to the profile yet, so there is no directory, and the StartUp
    // without one falls back on the library beside the program.
    EXPECT_EQ(TTranslator::InstallDirectory(), "");
    std::unique_ptr<TTranslator> translator;
    ASSERT_EQ(TTranslator::StartUp(translator), ilx::kOk);
    ASSERT_NE(translator, nullptr);

    std::vector<ILinkAppNode> applications;
    ASSERT_EQ(translator->GetAppList(applications), ilx::kOk);
    ASSERT_EQ(applications.size(), 2u);
    EXPECT_EQ(applications[0].name, ilx::kOwnApplication);
    EXPECT_EQ(applications[0].id, kOwn);
    const ILinkAppNode& file = applications[1];
    EXPECT_EQ(file.name, "Intermediate File");
    EXPECT_EQ(file.id, kFile);
    EXPECT_FALSE(file.hasOptions);
    for (const IlxKind kind : {IlxKind::Schedule, IlxKind::Task, IlxKind::Note, IlxKind::Address})
        EXPECT_TRUE(file.Supports(kind));
    // Whatever the number of patterns, each one must be the intermediate file's own.
    for (const std::string& name : file.fileNames)
        EXPECT_EQ(name, "*.ilf");

    std::vector<IlxSectionChoice> first;
    std::vector<IlxSectionChoice> second;
    ASSERT_EQ(translator->SetApps(kFile, kOwn), ilx::kOk);
    ASSERT_EQ(translator->BeginSession(), ilx::kOk);
    // The kind may change within one session. On the second pass both lists still hold the entry
    // of the first, so a size of 1 shows that GetSections replaces their contents and does not add
    // to them.
    for (const auto& [kind, name] :
         {std::pair{IlxKind::Address, "Address"}, std::pair{IlxKind::Task, "Task"}}) {
        ASSERT_EQ(translator->SetPIM(kind), ilx::kOk);
        ASSERT_EQ(translator->GetSections(first, second), ilx::kOk);
        ASSERT_EQ(first.size(), 1u);
        ASSERT_EQ(second.size(), 1u);
        EXPECT_EQ(first[0].name, name);
        EXPECT_EQ(second[0].name, name);
    }
}

// Between the program and an intermediate file there is nothing to convert, so the bytes must
// arrive unchanged in both directions.
TEST_F(Translator, KeepsTheIntermediateFileAsTheUsersFileAndBack)
{
    std::unique_ptr<TTranslator> translator = StartOurs();
    ASSERT_NE(translator, nullptr);
    WriteIntermediateFile(Path("ILX0001.TMP"));
    // Longer than the new contents, so that a copy which did not cut the file off would leave a
    // tail behind and fail the comparison.
    WriteFile(Path("Mine.ilf"), AsBytes("an older file, longer than the new one will be; it goes entirely"));
    WriteFile(Path("ILX0002.TMP"), {});

    ASSERT_EQ(TranslateSchedule(*translator, kOwn, kFile, Path("ILX0001.TMP"), Path("Mine.ilf")), ilx::kOk);
    EXPECT_EQ(ReadFile(Path("Mine.ilf")), ReadFile(Path("ILX0001.TMP")));
    // The name differs in case from Mine.ilf on disk and must still find it.
    ASSERT_EQ(TranslateSchedule(*translator, kFile, kOwn, Path("mine.ILF"), Path("ILX0002.TMP")), ilx::kOk);
    EXPECT_EQ(ReadFile(Path("ILX0002.TMP")), ReadFile(Path("ILX0001.TMP")));

    // A file given as both ends is left as it is.
    ASSERT_EQ(TranslateSchedule(*translator, kFile, kOwn, Path("Mine.ilf"), Path("Mine.ilf")), ilx::kOk);
    // Opening the destination for writing first would have emptied the source as well, so equal
    // contents show that this did not happen.
    EXPECT_EQ(ReadFile(Path("Mine.ilf")), ReadFile(Path("ILX0001.TMP")));
}

TEST_F(Translator, RefusesWhatItCannotTranslate)
{
    std::unique_ptr<TTranslator> translator = StartOurs();
    ASSERT_NE(translator, nullptr);
    WriteIntermediateFile(Path("good.ilf"));
    WriteFile(Path("letter.txt"), AsBytes("Dear Sir,"));
    // Stands for a file the user already has: a translation that is refused must leave it alone,
    // so the source has to be checked before the destination is opened.
    WriteFile(Path("target.ilf"), AsBytes("kept"));

    // Status 39 is for a source of the wrong format, 37 for one that does not exist, and 32 for a
    // pair of applications that cannot be used, be it an unknown id or the same one twice.
    const struct {
        const char* what;
        std::uint16_t from;
        std::uint16_t to;
        std::string source;
        std::uint16_t status;
    } cases[] = {
        {"a file of another kind", kFile, kOwn, Path("letter.txt"), 39},
        {"a file that is not there", kFile, kOwn, Path("none.ilf"), 37},
        {"an application it does not know", 7, kOwn, Path("good.ilf"), 32},
        {"one application at both ends", kOwn, kOwn, Path("good.ilf"), 32},
    };
    // All cases share one translator, so each refused session must also leave it ready for the
    // next.
    for (const auto& [what, from, to, source, status] : cases) {
        EXPECT_EQ(TranslateSchedule(*translator, from, to, source, Path("target.ilf")), status) << what;
        EXPECT_EQ(AsText(ReadFile(Path("target.ilf"))), "kept") << what;
    }

    // Out of order, or with what it never offered.
    EXPECT_EQ(translator->SetPIM(IlxKind::Note), 31);
    ASSERT_EQ(translator->SetApps(kOwn, kFile), ilx::kOk);
    ASSERT_EQ(translator->BeginSession(), ilx::kOk);
    // Inside a session but with no kind, sections or files chosen yet.
    EXPECT_EQ(translator->Translate(false), 36);
    EXPECT_EQ(translator->SetPIM(static_cast<IlxKind>(2)), 33);
    // A refused kind does not end the session, and a valid one is still accepted after it.
    ASSERT_EQ(translator->SetPIM(IlxKind::Note), ilx::kOk);
    EXPECT_EQ(translator->SetSections(1, 2), 34);
    EXPECT_EQ(translator->SetFiles("", Path("target.ilf")), 40);
    translator->EndSession();
}

TEST_F(Translator, IsFoundWhereWinIniSaysAndLooksEachCallUp)
{
    // This library has a start-up and a shut-down and none of the calls between them.
    const std::string partial = Install("libpartial_ilx.so", "partial");
    {
        // The scope ends the profile object before InstallDirectory looks the value up.
        TProfile workstation = TProfile::OpenWorkstationProfile();
        workstation.SetSection("ILWIN");
        // The value ends in a slash and a backslash, and InstallDirectory must give it back with
        // the slash alone.
        ASSERT_TRUE(workstation.WriteString("InstallDir", partial + "\\"));
    }
    EXPECT_EQ(TTranslator::InstallDirectory(), partial);

    std::unique_ptr<TTranslator> translator;
    ASSERT_EQ(TTranslator::StartUp(translator), ilx::kOk);
    ASSERT_NE(translator, nullptr);
    // Each call is looked up by itself, so a missing one gives kNoFunction where it is used and
    // does not spoil the start-up.
    std::vector<ILinkAppNode> applications;
    std::vector<IlxSectionChoice> sections;
    EXPECT_EQ(translator->GetAppList(applications), ilx::kNoFunction);
    EXPECT_EQ(translator->SetApps(kOwn, kFile), ilx::kNoFunction);
    EXPECT_EQ(translator->BeginSession(), ilx::kNoFunction);
    EXPECT_EQ(translator->SetPIM(IlxKind::Note), ilx::kNoFunction);
    EXPECT_EQ(translator->GetSections(sections, sections), ilx::kNoFunction);
    EXPECT_EQ(translator->SetSections(1, 1), ilx::kNoFunction);
    EXPECT_EQ(translator->SetFiles("a", "b"), ilx::kNoFunction);
    EXPECT_EQ(translator->Translate(false), ilx::kNoFunction);
    // These two report no status; it is enough that they return although the library lacks what
    // they need.
    translator->SetValue(TTranslator::kComPortValue, 2);
    translator->EndSession();

    // A directory without the library leaves the one beside the program.
    ASSERT_EQ(TTranslator::StartUp(Path("nowhere"), translator), ilx::kOk);
    // The partial library had no such call, so Ok shows that the full one is loaded now.
    EXPECT_EQ(translator->GetAppList(applications), ilx::kOk);

    // A translator that cannot work here counts as missing, and so does a library without a start-up.
    ASSERT_EQ(TTranslator::StartUp(Install("libabsent_ilx.so", "absent"), translator), ilx::kNoEngine);
    // The pointer held a working translator before, and a start that fails must clear it.
    EXPECT_EQ(translator, nullptr);
    ASSERT_EQ(TTranslator::StartUp(Install("libnostart_ilx.so", "nostart"), translator), ilx::kEngineMissing);
    EXPECT_EQ(translator, nullptr);
}

}  // namespace
}  // namespace qv
