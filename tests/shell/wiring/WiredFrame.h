#pragma once

#include "shell/app/FrameWiring.h"
#include "shell/frame/MainFrame.h"
#include "support/windows/WhenShown.h"
#include "views/ViewWindow.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qv::test {

/// The program's frame with its commands wired as the program wires them, on the screen and active. Make it
/// once the database is open.
class TWiredFrame {
public:
    TWiredFrame() : frame_(std::make_unique<TMainFrame>())
    {
        InstallCommands(*frame_);
        frame_->resize(1000, 800);
        frame_->show();
        active_ = QTest::qWaitForWindowActive(frame_.get());
    }

    bool IsActive() const { return active_; }
    TMainFrame& operator*() const { return *frame_; }
    TMainFrame* operator->() const { return frame_.get(); }

    /// Opens a view by its command; the view has a search.
    TViewWindow& Open(CommandId view) const
    {
        EXPECT_TRUE(frame_->RunCommand(view));
        TViewWindow* active = frame_->ActiveView();
        EXPECT_NE(active, nullptr);
        EXPECT_NE(active->Search(), nullptr);
        return *active;
    }

    /// Runs the command as its menu item does, and `answer` in the dialog that it opens.
    void Run(CommandId command, const char* dialog, std::function<void(QWidget*)> answer) const
    {
        const TWhenShown when(dialog, std::move(answer));
        EXPECT_TRUE(frame_->IsCommandEnabled(command)) << dialog;
        EXPECT_TRUE(frame_->RunCommand(command)) << dialog;
        EXPECT_TRUE(when.Ran()) << dialog;
    }

private:
    std::unique_ptr<TMainFrame> frame_;
    bool active_ = false;
};

}  // namespace qv::test
