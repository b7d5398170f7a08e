/*
 * Runs real message boxes and answers them with key presses, then checks the answer, the look of
 * the box and what reaches the status line. ShowBox() blocks until the box is answered, so the key
 * press is queued on a timer beforehand and runs inside the box's own event loop. What the box
 * showed is copied out at that moment, because it is gone once the call returns.
 */
#include "widgets/MessageBoxes.h"

#include "widgets/Busy.h"
#include "widgets/StatusWord.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace qv {
namespace {

class BoxMessenger : public testing::Test {
protected:
    BoxMessenger()
    {
        gStatusHooks.showWord = [this](const QString& word) { words_.push_back(word); };
    }
    // The hook set in the constructor captures this, so it must not outlive the fixture. This also
    // clears the hooks that a test has set itself.
    ~BoxMessenger() override { gStatusHooks = {}; }

    TUseBoxMessenger use_;
    std::vector<QString> words_;
};

// What was seen of a box while it was up.
struct Seen {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool busy = false;
};

/// Shows the box and presses the key in it once it is up.
Answer AnswerBox(const MessageBox& box, Qt::Key key, Seen& seen)
{
    // Queued before ShowBox() is entered. Capturing by reference works because this function does
    // not return until the box has been answered.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Leaves only the lambda, not the function around it, and then no key is pressed.
        ASSERT_NE(shown, nullptr);
        seen = {shown->windowTitle(), shown->text(), shown->icon(), static_cast<int>(shown->buttons().size()),
                IsDatabaseBusy()};
        QTest::keyClick(shown, key);
    });
    return gMessenger->ShowBox(box);
}

TEST_F(BoxMessenger, AnswersWithTheButtonPressed)
{
    // Esc answers with the negative button where there is one, and with Ok when that is the only
    // button. The N key presses No without Return.
    const struct {
        Buttons buttons;
        Qt::Key key;
        Answer expected;
        int count;
    } cases[] = {
        {Buttons::Ok, Qt::Key_Return, Answer::Ok, 1},
        {Buttons::Ok, Qt::Key_Escape, Answer::Ok, 1},
        {Buttons::OkCancel, Qt::Key_Return, Answer::Ok, 2},
        {Buttons::OkCancel, Qt::Key_Escape, Answer::Cancel, 2},
        {Buttons::YesNo, Qt::Key_Return, Answer::Yes, 2},
        {Buttons::YesNo, Qt::Key_Escape, Answer::No, 2},
        {Buttons::YesNo, Qt::Key_N, Answer::No, 2},
        {Buttons::RetryCancel, Qt::Key_Return, Answer::Retry, 2},
        {Buttons::RetryCancel, Qt::Key_Escape, Answer::Cancel, 2},
    };
    for (const auto& [buttons, key, expected, count] : cases) {
        Seen seen;
        const MessageBox box{"Disk full.", std::string(kErrorCaption), Icon::Question, buttons};
        EXPECT_EQ(AnswerBox(box, key, seen), expected) << static_cast<int>(buttons) << " " << key;
        EXPECT_EQ(seen.buttons, count);
        EXPECT_TRUE(seen.busy) << "a timer could enter the database while the box is up";
    }
    // The busy mark must be gone again after the last box has closed.
    EXPECT_FALSE(IsDatabaseBusy());
}

TEST_F(BoxMessenger, ShowsTheTextCaptionAndIcon)
{
    const std::pair<Icon, QMessageBox::Icon> icons[] = {{Icon::Information, QMessageBox::Information},
                                                        {Icon::Question, QMessageBox::Question},
                                                        {Icon::Warning, QMessageBox::Warning},
                                                        {Icon::Stop, QMessageBox::Critical},
                                                        {Icon::None, QMessageBox::NoIcon}};
    for (const auto& [icon, expected] : icons) {
        Seen seen;
        // The text goes in as single-byte characters, and byte e9 must come out as é. The space
        // after it also ends the hex escape, which would otherwise take in any hex digits that
        // follow.
        AnswerBox({"Caf\xe9 closed.", "Quorvane", icon, Buttons::Ok}, Qt::Key_Return, seen);
        EXPECT_EQ(seen.icon, expected);
        EXPECT_EQ(seen.text, QString::fromUtf8("Caf\u00e9 closed."));
        EXPECT_EQ(seen.caption, QStringLiteral("Quorvane"));
    }

    // Through the program's own message routine, as every lower layer calls it.
    gBoxesAllowed = true;
    Seen seen;
    // ShowMessage() blocks in the same way, so its answer is queued first too.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        seen.icon = shown->icon();
        QTest::keyClick(shown, Qt::Key_Return);
    });
    EXPECT_TRUE(ShowMessage("File already exists.", Severity::Warning));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    // A global, so it is switched off again for the tests that follow.
    gBoxesAllowed = false;
}

TEST_F(BoxMessenger, PutsBeepsAndLockWaitsIntoTheStatusLine)
{
    gMessenger->Beep("\"soon\" is not understood.");
    ASSERT_EQ(words_.size(), 1U);
    EXPECT_EQ(words_[0], QStringLiteral("\"soon\" is not understood."));

    std::vector<QString> status;
    gStatusHooks.beginLockWait = [&](const QString& text) { status.push_back(text); };
    // Records an empty string for the end of the wait, so the vector shows both the calls and
    // their order.
    gStatusHooks.endLockWait = [&] { status.emplace_back(); };
    gMessenger->BeginLockWait("Waiting for a locked record");
    gMessenger->EndLockWait();
    EXPECT_EQ(status, (std::vector<QString>{QStringLiteral("Waiting for a locked record"), QString()}));
}

}  // namespace
}  // namespace qv
