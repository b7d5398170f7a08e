#include "shell/app/CommandLine.h"

#include <gmock/gmock.h>

namespace qv {
namespace {

TEST(CommandLine, TakesTheFirstPlainWordAsUserAndTheLastXSwitchAsDatabase)
{
    const struct {
        std::vector<std::string> arguments;
        CommandLine expected;
    } cases[] = {
        {{}, {"Public", true, std::nullopt}},
        {{"/xd:\\data\\office"}, {"Public", true, "d:\\data\\office"}},
        {{"sales", "-q", "/X/db/team", "extra"}, {"sales", false, "/db/team"}},
        {{"-xfirst", "ann", "-xsecond"}, {"ann", false, "second"}},
        {{"Administrator"}, {"Administ", false, std::nullopt}},  // nine and more are cut to eight
        {{"-", "/", "bob"}, {"bob", false, std::nullopt}},       // switches without a letter
        {{"-x"}, {"Public", true, std::nullopt}},                // nothing after it: no database named
        {{"-xfirst", "/X"}, {"Public", true, "first"}},
        {{"Jörg"}, {"J\xF6rg", false, std::nullopt}},  // names are ANSI
    };
    for (const auto& [arguments, expected] : cases)
        EXPECT_EQ(ReadCommandLine(arguments), expected) << testing::PrintToString(arguments);
}

TEST(CommandLine, ResolvesAbsoluteAndRelativeDatabasePathsAndRefusesOnesThatDoNotFit)
{
    const std::string here = "/home/ann/work";
    const std::string directory70 =
        "/" + std::string(73, 'd') + "/";  // 75 characters: the most there is room for
    const struct {
        std::string path;
        std::optional<DatabaseLocation> expected;
    } cases[] = {
        {"/srv/data/office", DatabaseLocation{"/srv/data/", "office"}},
        {"/srv/data/office.str", DatabaseLocation{"/srv/data/", "office"}},
        {"team", DatabaseLocation{"/home/ann/work/", "team"}},
        {"../shared/./team.STR", DatabaseLocation{"/home/ann/shared/", "team"}},
        {directory70 + "x", DatabaseLocation{directory70, "x"}},
        {"/" + std::string(74, 'd') + "/x", std::nullopt},  // a directory of 76 characters is not cut
        {"/srv/data/ninechars", std::nullopt},              // nor is a name of nine
        {"/srv/data/", std::nullopt},
        {"", std::nullopt},
        {"/srv/data/日本", std::nullopt},  // no file of ANSI can have that name
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(ResolveDatabasePath(path, here), expected) << path;
}

}  // namespace

void PrintTo(const DatabaseLocation& location, std::ostream* out)
{
    *out << location.directory << " + " << location.name;
}

void PrintTo(const CommandLine& line, std::ostream* out)
{
    *out << line.userName << (line.userDefaulted ? " (defaulted)" : "")
         << ", x=" << line.databasePath.value_or("(none)");
}

}  // namespace qv
