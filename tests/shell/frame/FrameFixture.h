#pragma once

#include "search/ViewSearch.h"
#include "shell/frame/MainFrame.h"
#include "storage/userdef/UserDefFile.h"
#include "storage/userdef/UserProfile.h"
#include "support/Sandbox.h"
#include "views/ViewWindow.h"
#include "widgets/HelpDialog.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>
#include <set>

namespace qv {

/// A view with a one-line field, a text area and a pane that takes the focus but no text.
class TTestView : public TViewWindow {
public:
    TTestView(ViewType type, const QString& title) : TViewWindow(type, title)
    {
        auto* layout = new QVBoxLayout(Client());
        lineEdit = Named(new QLineEdit, "lineEdit");
        textEdit = Named(new QPlainTextEdit, "textEdit");
        rows = Named(new QFrame, "rows");
        rows->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(lineEdit);
        layout->addWidget(textEdit);
        layout->addWidget(rows);
    }

    TViewSearch* Search() override { return search.get(); }
    /// As though the search layer's Find Date dialog were installed.
    bool CanFind() const override { return true; }
    void SetViewFlags(std::uint32_t flags) { SetFlags(flags); }

    // What the frame hands to the view is recorded; a sort or a mode becomes the one that is on.
    std::vector<CommandId> ViewMenuCommands() const override { return items; }
    bool IsCommandOn(CommandId command) const override { return on.contains(command); }
    void ViewMenuCommand(CommandId command) override
    {
        received.push_back(command);
        on = {command};
    }
    bool ToggleCalendar() override { return Flip(CommandId::ToggleCalendar); }
    bool ToggleShowAddresses() override { return Flip(CommandId::ToggleAddresses); }
    bool ToggleTimer() override { return Flip(CommandId::ToggleTimer); }
    bool ToggleTimeOnList() override { return Flip(CommandId::ToggleTimeOnList); }
    void SetDays(int count) override { days = count; }
    void CmFindAvailableTime() override { received.push_back(CommandId::FindAvailableTime); }
    std::optional<StringId> FindItemLabel() const override { return findLabel; }
    void LayoutPanes() override { ++layouts; }
    void ResetPanes(bool) override { ++resets; }
    DropAnswer QueryDrop(const DraggedEntry&) override
    {
        ++dropsAsked;
        return drop;
    }

    HelpContext GetHelpContext() const override
    {
        return HelpContext{static_cast<std::uint32_t>(Type()) + 700};
    }
    bool CanClose() override { return mayClose; }

    QLineEdit* lineEdit;
    QPlainTextEdit* textEdit;
    QFrame* rows;  ///< stands for the panes of entries
    bool mayClose = true;
    std::unique_ptr<TViewSearch> search;
    std::vector<CommandId> items;
    std::set<CommandId> on;
    std::vector<CommandId> received;
    std::optional<StringId> findLabel;
    int days = 7;
    int layouts = 0;
    int resets = 0;
    int dropsAsked = 0;
    DropAnswer drop = DropAnswer::Pass;

private:
    bool Flip(CommandId command)
    {
        received.push_back(command);
        if (!on.erase(command))
            on.insert(command);
        return on.contains(command);
    }
};

/// A sandbox whose user ANN keeps his settings in ANN.INI, and frames that can make three kinds of view.
class TFrameTest : public TSandbox {
protected:
    TFrameTest()
    {
        gUserProfile.workstationFile = &userDef_;
        gUserProfile.loginName = "ANN";
    }

    static constexpr ViewType kMadeKinds[] = {ViewType::DailyPlanner, ViewType::TaskList, ViewType::Notebook};

    std::unique_ptr<TMainFrame> MakeFrame()
    {
        auto frame = std::make_unique<TMainFrame>();
        for (const ViewType type : kMadeKinds)
            frame->SetViewMaker(type, [type](const QString& title) { return new TTestView(type, title); });
        return frame;
    }

    std::string SettingsFile() const { return Path("ANN.INI"); }

    TUserDefFile userDef_{Path("QV21USR.DEF")};
};

}  // namespace qv
