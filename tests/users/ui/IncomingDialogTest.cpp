/*
 * Checks the dialog that asks what to do with an incoming entry, first by looking at its fields
 * and presets for each form, then by working it from the keyboard. The second part goes through
 * AskIncoming, as the program does, and compares the answer it returns. The keys depend on the
 * presets, since an arrow key moves on from the choice already made.
 */
#include "users/ui/IncomingDialog.h"

#include "support/Sandbox.h"
#include "support/windows/DialogCheck.h"
#include "support/windows/Fields.h"
#include "support/windows/WhenShown.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace qv {
namespace {

using testing::IsEmpty;

// Check boxes and radio buttons share the base QAbstractButton, so one helper reads both.
bool IsChecked(const QWidget& dialog, const char* name)
{
    return Find<QAbstractButton>(dialog, name)->isChecked();
}

/// Runs the dialog as the program does, and works it with the keys once it is shown.
std::optional<IncomingAnswer> AnswerWithKeys(IncomingForm form, const std::function<void(QWidget*)>& keys)
{
    // The keys have to be arranged before the call, because AskIncoming returns only when the
    // dialog is closed.
    const TWhenShown when("incoming", keys);
    auto answer = AskIncoming(form, EntryType::Message, nullptr);
    // If the keys never ran, the answer would say nothing about them.
    EXPECT_TRUE(when.Ran());
    return answer;
}

void Alt(QWidget* dialog, Qt::Key key)
{
    // The key goes to the widget with the focus, as a typed one would, or to the dialog itself
    // while none has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, key, Qt::AltModifier);
}

void Press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

using IncomingDialog = TSandbox;

TEST_F(IncomingDialog, ShowsEachFormWithNothingChosenButNoReplyAndAttending)
{
    // Response appears twice because its text depends on the type of entry: a task is found in the
    // Task List, a note in the Notebook. A null foundIn leaves that text unchecked.
    const struct {
        IncomingForm form;
        EntryType type;
        const char* caption;
        std::vector<const char*> fields;
        const char* foundIn;
    } cases[] = {
        {IncomingForm::Message,
         EntryType::Message,
         "Incoming Message",
         {"saveToHistory", "createTask"},
         nullptr},
        {IncomingForm::Meeting,
         EntryType::Schedule,
         "Meeting Notification Response",
         {"attendYes", "attendNo"},
         "This entry may be found in the Daily Planner."},
        {IncomingForm::Response,
         EntryType::Task,
         "Message Response",
         {},
         "This entry may be found in the Task List."},
        {IncomingForm::Response,
         EntryType::Note,
         "Message Response",
         {},
         "This entry may be found in the Notebook."},
    };
    for (const auto& [form, type, caption, fields, foundIn] : cases) {
        SCOPED_TRACE(caption);
        TIncomingDialog dialog(form, type, nullptr);
        EXPECT_THAT(test::CheckDialog(&dialog), IsEmpty());
        EXPECT_EQ(dialog.windowTitle(), QLatin1String(caption));
        for (const char* field : fields)
            EXPECT_NE(dialog.findChild<QAbstractButton*>(QLatin1String(field)), nullptr) << field;
        // Comparing presence with the form checks both ways: the box must be there for a message
        // and absent from the other forms.
        EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("saveToHistory")) != nullptr,
                  form == IncomingForm::Message);
        EXPECT_EQ(dialog.findChild<QRadioButton*>(QStringLiteral("attendYes")) != nullptr,
                  form == IncomingForm::Meeting);
        if (foundIn != nullptr) {
            EXPECT_EQ(Find<QLabel>(dialog, "foundIn")->text(), QLatin1String(foundIn));
        }

        EXPECT_TRUE(IsChecked(dialog, "replyNo"));
        EXPECT_FALSE(IsChecked(dialog, "replyWithOriginal") || IsChecked(dialog, "replyWithoutOriginal"));
        if (form == IncomingForm::Message) {
            EXPECT_FALSE(IsChecked(dialog, "saveToHistory") || IsChecked(dialog, "createTask"));
        }
        // Attending is chosen beforehand, so pressing Return at once accepts the meeting.
        if (form == IncomingForm::Meeting) {
            EXPECT_TRUE(IsChecked(dialog, "attendYes") && !IsChecked(dialog, "attendNo"));
        }
    }
}

TEST_F(IncomingDialog, GivesWhatTheKeysChose)
{
    // Reply starts at No, so one Down after Alt+R chooses the reply with the original, and a
    // second would choose the one without.
    const auto keepTaskAndQuote = [](QWidget* dialog) {
        // A box's mnemonic clicks it as a button is clicked, released a moment later.
        Alt(dialog, Qt::Key_S);
        // Without the wait the next key could arrive while the box is still pressed and not yet
        // checked.
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return IsChecked(*dialog, "saveToHistory"); }));
        Alt(dialog, Qt::Key_C);
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return IsChecked(*dialog, "createTask"); }));
        Alt(dialog, Qt::Key_R);
        Press(Qt::Key_Down);
        Press(Qt::Key_Return);
    };
    EXPECT_EQ(AnswerWithKeys(IncomingForm::Message, keepTaskAndQuote),
              (IncomingAnswer{.keep = true, .createTask = true, .reply = ReplyMode::WithOriginal}));

    const auto declineAndReplyShort = [](QWidget* dialog) {
        // In the meeting form Alt+C leads to the attendance choice, not to a task box. Down then
        // moves from yes to no, which the answer gives as keep = false.
        Alt(dialog, Qt::Key_C);
        Press(Qt::Key_Down);
        Alt(dialog, Qt::Key_R);
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        Press(Qt::Key_Return);
    };
    EXPECT_EQ(AnswerWithKeys(IncomingForm::Meeting, declineAndReplyShort),
              (IncomingAnswer{.keep = false, .reply = ReplyMode::WithoutOriginal}));

    // Return alone gives the presets: a meeting is kept because attending is preset, while a
    // response gives a default answer.
    EXPECT_EQ(AnswerWithKeys(IncomingForm::Meeting, [](QWidget*) { Press(Qt::Key_Return); }),
              (IncomingAnswer{.keep = true}));
    EXPECT_EQ(AnswerWithKeys(IncomingForm::Response, [](QWidget*) { Press(Qt::Key_Return); }),
              IncomingAnswer{});
    // Escape gives no answer at all, which a caller can tell from the default answer that Return
    // gives for a response.
    EXPECT_EQ(AnswerWithKeys(IncomingForm::Message, [](QWidget*) { Press(Qt::Key_Escape); }), std::nullopt);
}

}  // namespace
}  // namespace qv
