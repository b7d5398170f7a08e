#pragma once

#include "Desktop.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "session/CreateDatabase.h"
#include "session/OpenDatabase.h"
#include "storage/userdef/UserProfile.h"
#include "support/Sandbox.h"
#include "support/Workstation.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

// The installed programs under a display of their own, driven from the keyboard.

namespace qv {
namespace endtoend {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// A fresh home directory with the default installation in it, and a display of its own.
class TEndToEndTest : public TSandbox {
protected:
    void SetUp() override
    {
        if (display_.Name().empty())
            GTEST_SKIP() << "Xvfb could not be started";
        WriteText(Path("leaks.supp"), "leak:libdbus\nleak:libfontconfig\nleak:libxcb\n");
        environment_ = {
            {"HOME", directory_},
            {"XDG_DATA_HOME", Path("data")},
            {"XDG_CONFIG_HOME", Path("config")},
            {"XDG_STATE_HOME", Path("state")},
            {"XDG_RUNTIME_DIR", Path("run")},
            {"DISPLAY", display_.Name()},
            {"WAYLAND_DISPLAY", ""},
            {"QT_QPA_PLATFORM", "xcb"},
            {"LSAN_OPTIONS", "suppressions=" + Path("leaks.supp")},
        };
        fs::create_directories(Path("run"));
        fs::permissions(Path("run"), fs::perms::owner_all);
        TProgram setup({std::string(QV_BUILT_PROGRAMS) + "qvsetup"}, environment_, Path("setup"));
        ASSERT_EQ(setup.Wait(), 0) << setup.Errors();
    }

    static void WriteText(const std::string& path, const std::string& text)
    {
        WriteFile(path, Bytes(text.begin(), text.end()));
    }

    std::string Installed() const { return directory_ + "data/quorvane/"; }

    std::unique_ptr<TProgram> StartDesk(const std::vector<std::string>& arguments, const char* name = "desk")
    {
        std::vector<std::string> words = {Installed() + "qvdesk"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return std::make_unique<TProgram>(words, environment_, Path(name));
    }

    /// Runs xdotool on the test's display and gives what it printed.
    std::string Xdotool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> words = {"timeout", "30", "xdotool"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        TProgram tool(words, environment_, Path("xdotool"));
        tool.Wait();
        return tool.Output();
    }

    /// The first visible window whose title matches, once it is there; empty after a minute and a half. A
    /// search ends with an error when a window goes away under it, as the splash does, so it is tried again.
    std::string AwaitWindow(const std::string& title)
    {
        const auto deadline = std::chrono::steady_clock::now() + 90s;
        std::string found;
        while (found.empty() && std::chrono::steady_clock::now() < deadline)
            found = Xdotool({"search", "--sync", "--onlyvisible", "--name", title});
        return found.substr(0, found.find('\n'));
    }

    /// The main window: of the windows with the program's name, the widest, for the splash has it too. The
    /// splash may go while it is looked at, so the search is repeated until the time is up.
    std::string AwaitFrame()
    {
        const auto deadline = std::chrono::steady_clock::now() + 90s;
        std::string widest;
        while (widest.empty() && !AwaitWindow("^Quorvane$").empty() &&
               std::chrono::steady_clock::now() < deadline) {
            int widestWidth = 0;
            std::istringstream found(Xdotool({"search", "--onlyvisible", "--name", "^Quorvane$"}));
            for (std::string window; std::getline(found, window);) {
                const std::string geometry = Xdotool({"getwindowgeometry", "--shell", window});
                const std::size_t at = geometry.find("WIDTH=");
                const int width = at == std::string::npos ? 0 : std::atoi(geometry.c_str() + at + 6);
                if (width > widestWidth)
                    std::tie(widest, widestWidth) = std::tie(window, width);
            }
        }
        return widest;
    }

    /// At a start that restores no view the program asks which one to open; the keys answer it. False when
    /// the question did not come within the patience.
    bool AnswerViewChooser(const std::vector<std::string>& keys, std::chrono::seconds patience = 90s)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        std::string chooser;
        while (chooser.empty() && std::chrono::steady_clock::now() < deadline) {
            chooser = Xdotool({"search", "--onlyvisible", "--name", "^Please select a view:$"});
            if (chooser.empty())
                std::this_thread::sleep_for(250ms);
        }
        if (chooser.empty())
            return false;
        // A busy program may miss keys that come before its window is ready; they are pressed again until the
        // question has gone.
        chooser = chooser.substr(0, chooser.find('\n'));
        for (int attempt = 0; attempt < 10; ++attempt) {
            Type(chooser, keys);
            for (int look = 0; look < 12; ++look) {
                if (Xdotool({"search", "--onlyvisible", "--name", "^Please select a view:$"}).empty())
                    return true;
                std::this_thread::sleep_for(250ms);
            }
        }
        return false;
    }

    /// Waits until no visible window has a title that matches; false when one is still there after a minute.
    bool AwaitGone(const std::string& title)
    {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Xdotool({"search", "--onlyvisible", "--name", title}).empty())
                return true;
            std::this_thread::sleep_for(250ms);
        }
        return false;
    }

    /// Presses the keys until a window whose title matches is there, for a program that may miss keys while
    /// it is busy: five times at most, with time for the window to come after each. The window; empty when it
    /// never came.
    std::string KeysUntilShown(const std::function<void()>& keys, const std::string& title)
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            std::this_thread::sleep_for(1s);
            keys();
            for (int look = 0; look < 20; ++look) {
                std::this_thread::sleep_for(250ms);
                if (const std::string found = Xdotool({"search", "--onlyvisible", "--name", title});
                    !found.empty())
                    return found.substr(0, found.find('\n'));
            }
        }
        return {};
    }

    /// The titles of the visible windows, a line each: what came instead of a window that was awaited.
    std::string ShownTitles()
    {
        std::string titles;
        std::istringstream windows(Xdotool({"search", "--onlyvisible", "--name", "."}));
        for (std::string window; std::getline(windows, window);)
            titles += Xdotool({"getwindowname", window});
        return titles;
    }

    void Type(const std::string& window, const std::vector<std::string>& keys)
    {
        Xdotool({"windowfocus", "--sync", window});
        std::vector<std::string> words = {"key", "--delay", "50"};
        words.insert(words.end(), keys.begin(), keys.end());
        Xdotool(words);
    }

    /// Whether the program holds the files of a database of that name open.
    static bool HoldsDatabase(pid_t pid, const std::string& name)
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
            const std::string target = fs::read_symlink(entry.path(), error).filename().string();
            if (AnsiLower(target) == AnsiLower(name + ".str"))
                return true;
        }
        return false;
    }

    /// A database made beside the installation, as an earlier run of the program would have made it;
    /// `fill` adds what that run put in it, while the database is open.
    void CreateDatabaseAs(const char* user, const std::string& name, bool network = false,
                          const std::function<void()>& fill = {})
    {
        TWorkstation station(Installed());
        gUserProfile.singleUserInstallation = !network;
        ASSERT_TRUE(station.LogIn(user));
        ASSERT_TRUE(CreateDatabase(gDatabase, {Installed(), name, network}));
        if (fill) {
            ASSERT_TRUE(OpenDatabase(gDatabase));
            fill();
        }
    }

    TVirtualDisplay display_{Path("xvfb.log")};
    std::map<std::string, std::string> environment_;
};

}  // namespace endtoend

using endtoend::TEndToEndTest;

}  // namespace qv
