// clang-format off
#include "shell/bars/BarsFixture.h"
// clang-format on
#include "shell/bars/ButtonBarSetup.h"
#include "shell/bars/StatusBar.h"
#include "shell/frame/MainFrame.h"
#include <QTest>
#include <QScreen>
#include <QGuiApplication>

namespace qv {
namespace {
// Checks nothing: it saves pictures of the bars, the frame and the button bar dialog for a person
// to look at.
class ZzShot : public TBarsTest {};
TEST_F(ZzShot, Grab)
{
    // The directory must exist beforehand, as QPixmap::save does not create one.
    const QString dir = qEnvironmentVariable("SHOTDIR", "/tmp/a5shots");
    TMainFrame frame;
    frame.resize(1000, 300);
    frame.show();
    QTest::qWait(0);
    frame.ButtonBar()->grab().save(dir + "/bar.png");
    TStatusBar& s = *frame.StatusLine();
    s.SetDatabaseName("LONGDATABASE");
    s.SetUserName("MacDonaldson");
    s.SetNetworkDatabase(true);
    s.SetMailIndicator(true);
    s.SetSearchMarks({true, true, true, true, true}, true);
    s.grab().save(dir + "/status.png");
    // The widest names, to be compared with the ordinary ones in the picture before.
    s.SetDatabaseName("WWWWWWWW");
    s.SetUserName("WWWWWWWW");
    s.grab().save(dir + "/status-wide.png");
    s.ShowEditorPanes(true);
    s.SetLineChar(12345, 999);
    s.SetInsertMode(false);
    s.SetReadOnly(true);
    s.grab().save(dir + "/status-editor.png");
    s.ShowEditorPanes(false);
    // Stays on until the end, so the picture of the whole frame shows the message too.
    s.SetMessage(StringId::WaitingForLock);
    s.grab().save(dir + "/status-msg.png");
    frame.grab().save(dir + "/frame.png");
    // Starts from the frame's present layout and is shown without exec(), which would wait for a
    // user.
    TButtonBarDialog dialog(frame.ButtonBar()->Layout(), &frame);
    dialog.show();
    QTest::qWait(0);
    dialog.grab().save(dir + "/dialog.png");
    printf("dpr %f\n", frame.devicePixelRatioF());
}
}
}
