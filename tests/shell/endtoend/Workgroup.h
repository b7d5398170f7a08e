#pragma once

#include "EndToEnd.h"
#include "session/OpenDatabase.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Two workstations on one network installation: each its own home directory, both on one display.

namespace qv {
namespace endtoend {

/// A network installation in a shared directory, with the database TEAM in it whose members are ADA and
/// BEN, and a home directory for each of them.
class TWorkgroupTest : public TEndToEndTest {
protected:
    static constexpr char kTeam[] = "TEAM";

    void SetUp() override
    {
        TEndToEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TProgram setup({std::string(QV_BUILT_PROGRAMS) + "qvsetup", "--network", Office()}, environment_,
                       Path("office-setup"));
        ASSERT_EQ(setup.Wait(), 0) << setup.Errors();

        TWorkstation station(Office());
        gUserProfile.singleUserInstallation = false;
        ASSERT_TRUE(station.LogIn(kSupervisorName));
        ASSERT_TRUE(CreateDatabase(gDatabase, {Office(), kTeam, true}));
        ASSERT_TRUE(OpenDatabase(gDatabase));
        ASSERT_TRUE(station.AddMember("ADA"));
        ASSERT_TRUE(station.AddMember("BEN"));
    }

    /// The shared installation, where the programs, the system file and the database are.
    std::string Office() const { return Path("office/"); }

    /// The environment of the workstation whose home directory has this name.
    std::map<std::string, std::string> HomeOf(const std::string& home)
    {
        const std::string directory = Path(home + "/");
        std::map<std::string, std::string> environment = environment_;
        environment["HOME"] = directory;
        environment["XDG_DATA_HOME"] = directory + "data";
        environment["XDG_CONFIG_HOME"] = directory + "config";
        environment["XDG_STATE_HOME"] = directory + "state";
        environment["XDG_RUNTIME_DIR"] = directory + "run";
        fs::create_directories(directory + "run");
        fs::permissions(directory + "run", fs::perms::owner_all);
        return environment;
    }

    /// The shared installation's program, logged in as the member at a workstation of the member's own, on
    /// TEAM.
    std::unique_ptr<TProgram> StartMember(const std::string& member)
    {
        const std::string home = AnsiLower(member);
        return std::make_unique<TProgram>(
            std::vector<std::string>{Office() + "qvdesk", member, "-x" + Office() + kTeam}, HomeOf(home),
            Path(home));
    }

    /// Runs `work` in this process as the member, on TEAM; what it reads or changes is what the programs
    /// see. Call it while no program runs, or for what they only read.
    void AsMember(const std::string& member, const std::function<void()>& work)
    {
        TWorkstation station(Office());
        gUserProfile.singleUserInstallation = false;
        ASSERT_TRUE(station.LogIn(member));
        ASSERT_TRUE(OpenDatabaseByPath(gDatabase, Office(), kTeam));
        work();
    }

    /// The visible windows of the program whose titles match, a line each.
    std::string WindowsOf(const TProgram& program, const std::string& title)
    {
        return Xdotool(
            {"search", "--all", "--onlyvisible", "--pid", std::to_string(program.Pid()), "--name", title});
    }

    /// The program's first visible window whose title matches, once it is there; empty after a minute.
    std::string AwaitWindowOf(const TProgram& program, const std::string& title,
                              std::chrono::seconds patience = 60s)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;) {
            const std::string found = WindowsOf(program, title);
            if (!found.empty())
                return found.substr(0, found.find('\n'));
            if (std::chrono::steady_clock::now() >= deadline)
                return {};
            std::this_thread::sleep_for(250ms);
        }
    }

    /// Waits until the program shows no window whose title matches; false when one is still there after a
    /// minute.
    bool AwaitGoneOf(const TProgram& program, const std::string& title)
    {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (WindowsOf(program, title).empty())
                return true;
            std::this_thread::sleep_for(250ms);
        }
        return false;
    }

    /// The program's main window, the widest of its windows with the program's name, for the splash has
    /// that name too; empty when none came within a minute and a half.
    std::string AwaitFrameOf(const TProgram& program)
    {
        const auto deadline = std::chrono::steady_clock::now() + 90s;
        while (std::chrono::steady_clock::now() < deadline) {
            int widestWidth = 0;
            std::string widest;
            std::istringstream found(WindowsOf(program, "^Quorvane$"));
            for (std::string window; std::getline(found, window);) {
                const std::string geometry = Xdotool({"getwindowgeometry", "--shell", window});
                const std::size_t at = geometry.find("WIDTH=");
                const int width = at == std::string::npos ? 0 : std::atoi(geometry.c_str() + at + 6);
                if (width > widestWidth)
                    std::tie(widest, widestWidth) = std::tie(window, width);
            }
            // The splash, some four hundred pixels wide, may be all there is for a while.
            if (!widest.empty() && widestWidth > 600)
                return widest;
            std::this_thread::sleep_for(250ms);
        }
        return {};
    }

    /// Starts the member's program and answers the question of the view to open with the keys; the main
    /// window, or empty when the program did not come so far.
    std::string StartedFrame(const TProgram& program, const std::vector<std::string>& viewKeys)
    {
        const std::string frame = AwaitFrameOf(program);
        const std::string chooser = frame.empty() ? "" : AwaitWindowOf(program, "^Please select a view:$");
        if (chooser.empty()) {
            Snapshot("no-frame");
            return {};
        }
        for (int attempt = 0; attempt < 10; ++attempt) {
            Type(chooser, viewKeys);
            for (int look = 0; look < 12; ++look) {
                if (WindowsOf(program, "^Please select a view:$").empty())
                    return frame;
                std::this_thread::sleep_for(250ms);
            }
        }
        Snapshot("view-chooser");
        return {};
    }

    /// Presses the keys until the program shows a window whose title matches, for a program that may miss
    /// keys while it is busy: five times at most. The window; empty when it never came.
    std::string KeysUntilShownOf(const TProgram& program, const std::function<void()>& keys,
                                 const std::string& title)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            std::this_thread::sleep_for(1s);
            keys();
            if (const std::string found = AwaitWindowOf(program, title, 5s); !found.empty())
                return found;
        }
        return {};
    }

    /// Presses the keys until the program shows a window that it did not show before, as a message box, whose
    /// title says nothing of it: five times at most. The window; empty when none came.
    std::string KeysUntilNewWindowOf(const TProgram& program, const std::function<void()>& keys)
    {
        const std::string known = WindowsOf(program, ".");
        for (int attempt = 0; attempt < 5; ++attempt) {
            std::this_thread::sleep_for(1s);
            keys();
            if (const std::string found = AwaitNewWindowOf(program, known, 5s); !found.empty())
                return found;
        }
        return {};
    }

    /// The first of the program's visible windows that is not among `known`, once it is there; empty after
    /// the patience.
    std::string AwaitNewWindowOf(const TProgram& program, const std::string& known,
                                 std::chrono::seconds patience = 60s)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            std::istringstream windows(WindowsOf(program, "."));
            for (std::string window; std::getline(windows, window);)
                if (("\n" + known).find("\n" + window + "\n") == std::string::npos)
                    return window;
            std::this_thread::sleep_for(250ms);
        }
        return {};
    }

    /// The titles of the program's visible windows, a line each: what came instead of an awaited window.
    std::string TitlesOf(const TProgram& program)
    {
        std::string titles;
        std::istringstream windows(WindowsOf(program, "."));
        for (std::string window; std::getline(windows, window);)
            titles += Xdotool({"getwindowname", window});
        return titles;
    }

    /// What became of the program, for a failure's message: its windows, whether it ended and how, and what
    /// it wrote.
    std::string Described(TProgram& program)
    {
        const std::optional<int> code = program.Wait(0ms);
        return "windows: " + TitlesOf(program) + (code ? "ended with " + std::to_string(*code) : "running") +
               "\n" + program.Output() + program.Errors();
    }

    /// Alt+F4 on the main window, and the program ends well.
    void Quit(TProgram& program, const std::string& frame)
    {
        Type(frame, {"alt+F4"});
        EXPECT_EQ(program.Wait(), 0) << program.Errors();
    }

    /// Puts the two main windows side by side, each on half of the display, so that a picture shows both.
    void SideBySide(const std::string& left, const std::string& right)
    {
        for (const auto& [window, x] : {std::pair{left, "0"}, std::pair{right, "640"}}) {
            Xdotool({"windowsize", "--sync", window, "640", "1000"});
            Xdotool({"windowmove", "--sync", window, x, "0"});
        }
    }

    /// A picture of the whole display, for a look at what the programs show, when QV_PICTURES names a
    /// directory for it.
    void Snapshot(const std::string& name)
    {
        const char* pictures = std::getenv("QV_PICTURES");
        if (pictures == nullptr || *pictures == '\0')
            return;
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        TProgram picture(
            {"import", "-window", "root", std::string(pictures) + "/" + test + "-" + name + ".png"},
            environment_, Path("import"));
        picture.Wait(20s);
    }

    /// Types text into the focused widget of the window.
    void TypeText(const std::string& window, const std::string& text)
    {
        Xdotool({"windowfocus", "--sync", window});
        Xdotool({"type", "--delay", "50", text});
    }
};

}  // namespace endtoend

using endtoend::TWorkgroupTest;

}  // namespace qv
