#include "shell/app/ProxyWiring.h"

#include "entries/DatabaseSession.h"
#include "session/DatabaseMenus.h"
#include "shell/frame/MainFrame.h"
#include "users/ui/ProxyDialogs.h"

#include <memory>

namespace qv {

namespace {

/// The main window, as a change of user needs it.
class TFrameUserSwitch : public TUserSwitchFrame {
public:
    explicit TFrameUserSwitch(TMainFrame& frame) : frame_(frame) {}

    bool CloseAllViews() override { return frame_.CloseViews(); }
    void UpdateDatabaseMenus() override { qv::UpdateDatabaseMenus(gDatabase); }
    void CloseMainWindow() override { frame_.close(); }

private:
    TMainFrame& frame_;
};

}  // namespace

void InstallProxyCommand(TMainFrame& frame)
{
    TMainFrame* parent = &frame;
    frame.SetDatabaseHandler(CommandId::Proxy,
                             [parent, frameSwitch = std::make_shared<TFrameUserSwitch>(frame)] {
                                 // Without a database there are no views to open.
                                 return RunProxyCommand(gDatabase, *frameSwitch, parent) && gDatabase.isOpen;
                             });
}

}  // namespace qv
