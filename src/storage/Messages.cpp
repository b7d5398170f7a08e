/*
 * Takes messages from any code to the user. ShowMessage and ReportError build a box and hand it to
 * gMessageQueue, which holds it back while painting is deferred, passes it to gMessenger, or only
 * beeps while boxes are not allowed. Each Defer needs its Flush, or messages stay held back.
 */
#include "storage/Messages.h"

#include "platform/CodePage.h"
#include "resources/Version.h"
#include "storage/Scoped.h"
#include "storage/Text.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace qv {
namespace {

// constinit has it ready before any dynamic initialization, so gMessenger can be used even from a
// static constructor.
constinit TMessenger withoutWindows;

void WriteToStandardError(std::string_view caption, std::string_view text)
{
    std::fprintf(stderr, "%s: %s\n", AnsiToUtf8(caption).c_str(), AnsiToUtf8(text).c_str());
}

Icon IconFor(Severity severity, Buttons buttons)
{
    if (severity == Severity::Warning)
        return Icon::Warning;
    return buttons == Buttons::Ok ? Icon::Information : Icon::Question;
}

}  // namespace

TMessenger* gMessenger = &withoutWindows;

Answer TMessenger::ShowBox(const MessageBox& box)
{
    WriteToStandardError(box.caption, box.text);
    return Answer::Cancel;
}

void TMessenger::Beep(std::string_view reason)
{
    WriteToStandardError(kProgramCaption, reason);
}

void TMessenger::BeginLockWait(std::string_view status)
{
    WriteToStandardError(kProgramCaption, status);
}

void TMessenger::EndLockWait() {}

void TMessageQueue::Defer()
{
    // Stops at the maximum, as wrapping to 0 would let boxes through in the middle of painting.
    if (deferrals_ < std::numeric_limits<decltype(deferrals_)>::max())
        ++deferrals_;
}

void TMessageQueue::Flush()
{
    if (deferrals_ > 0)
        --deferrals_;
    if (deferrals_ > 0 || flushBusy_)
        return;

    // A pane that paints behind one of these boxes comes here again.
    const TScopedValue busy(flushBusy_, true);
    // A slot is emptied only after its box is closed, so a message held back meanwhile goes to
    // another slot.
    for (auto& slot : slots_) {
        if (slot) {
            Deliver(*slot);
            slot.reset();
        }
    }
}

Answer TMessageQueue::Show(const MessageBox& box)
{
    // Counted here and not in Deliver, which Flush calls again for a box that was held back.
    ++given_;
    return Deliver(box);
}

Answer TMessageQueue::Deliver(const MessageBox& box)
{
    if (deferrals_ > 0) {
        const auto free = std::ranges::find_if(slots_, [](const auto& slot) { return !slot; });
        // With all five slots taken, the box is dropped, though Show has counted it.
        if (free != slots_.end())
            *free = box;
        return Answer::Cancel;
    }
    if (gBoxesAllowed)
        return gMessenger->ShowBox(box);
    gMessenger->Beep(box.text);
    return Answer::Cancel;
}

bool ShowMessage(std::string_view text, Severity severity, std::string_view caption, Buttons buttons)
{
    const Answer answer =
        gMessageQueue.Show({std::string(text), std::string(caption), IconFor(severity, buttons), buttons});
    return answer == Answer::Ok || answer == Answer::Yes;
}

bool ShowMessageRes(StringId text, Severity severity, std::string_view caption, Buttons buttons)
{
    return ShowMessage(LoadString(text), severity, caption, buttons);
}

void ReportError(std::string_view context, int location, Module module)
{
    // Taken and cleared before the box appears, so a code set while it is open is not wiped out.
    const Error error = std::exchange(ErrorCode, Error::None);
    gErrorReported = true;
    ShowMessage(Printf(LoadString(StringId::ErrorReport), std::string(context).c_str(),
                       std::string(DescribeError(error)).c_str(), location, static_cast<int>(module),
                       static_cast<int>(error), gBuildNumber),
                Severity::Warning);
}

Failure ReportFailure(std::string_view context, int location, Module module)
{
    // Saves the code before ReportError clears it, and restores it on return.
    const TKeepError keep;
    ReportError(context, location, module);
    return {};
}

}  // namespace qv
