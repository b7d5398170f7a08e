/*
 * Searches forward from the caret and replaces match by match, with the document's caret as the
 * state that links the steps: the search puts it on a match, and a replacement or a No moves it
 * behind, where the next search starts. The last match dealt with is remembered as a text offset
 * and selected once no further match is found. In a run without questions a guard object holds the
 * wait cursor on.
 */
#include "editing/text/ReplaceRun.h"

#include "editing/text/EditDocument.h"
#include "editing/text/TextSearch.h"
#include "storage/Messages.h"

#include <algorithm>
#include <optional>

namespace qv {
namespace {

void Tell(StringId id)
{
    ShowMessageRes(id, Severity::Notice, kProgramCaption);
}

/// The wait cursor of a run without questions, off again on every way out.
class TWaitWhileReplacing {
public:
    TWaitWhileReplacing(TReplacePrompts& prompts, bool on) : prompts_(on ? &prompts : nullptr)
    {
        if (prompts_ != nullptr)
            prompts_->ShowWait(true);
    }
    TWaitWhileReplacing(const TWaitWhileReplacing&) = delete;
    TWaitWhileReplacing& operator=(const TWaitWhileReplacing&) = delete;
    ~TWaitWhileReplacing() { End(); }

    void End()
    {
        if (prompts_ != nullptr)
            prompts_->ShowWait(false);
        prompts_ = nullptr;
    }

private:
    TReplacePrompts* prompts_;
};

/// A match that the run has dealt with: where it starts in the text, and how much stands there now.
struct HandledMatch {
    // An offset rather than a line and column, because the re-wrap after a replacement can move
    // the same character to another display line.
    std::uint32_t offset = 0;
    int length = 0;
};

class TReplaceRun {
public:
    TReplaceRun(TEditDocument& document, const ReplaceRequest& request, TReplacePrompts& prompts)
        : document_(document), request_(request), prompts_(prompts)
    {
    }

    int Run()
    {
        if (document_.RefuseChange())
            return 0;
        TWaitWhileReplacing wait(prompts_, !request_.verify);
        while (SearchText(document_, request_.search, SearchDirection::Forward, request_.matchCase,
                          request_.verify)) {
            const TextPosition match = document_.Caret();
            // Recorded before the question, so a match answered with No still counts as found and
            // can be selected at the end.
            last_ = {document_.Lines().CharOffset(match), Length(request_.search)};
            if (request_.verify) {
                const ReplaceAnswer answer = prompts_.AskReplace();
                if (answer == ReplaceAnswer::Cancel)
                    return replaced_;
                if (answer == ReplaceAnswer::No) {
                    document_.SetCaret({match.line, std::min(match.column + last_->length, kMaxLineLength)});
                    continue;
                }
            }
            if (!ReplaceAt(match)) {
                document_.Refresh();
                return replaced_;
            }
        }
        // Switches the wait cursor off before the message or the selection. End clears its
        // pointer, so the destructor does not switch it off a second time.
        wait.End();
        if (!last_) {
            Tell(StringId::StringNotFound);
            document_.Refresh();
        } else {
            SelectLast();
        }
        return replaced_;
    }

private:
    static int Length(const std::string& text) { return static_cast<int>(text.size()); }

    /// Replaces the match at the caret on its own line. False when the replacement had to be cut short.
    bool ReplaceAt(TextPosition match)
    {
        const int searchLength = Length(request_.search);
        int length = Length(request_.replacement);
        bool whole = true;
        const auto total = static_cast<std::int64_t>(document_.Lines().Total());
        const auto limit = static_cast<std::int64_t>(document_.MaxCharacters());
        // Only a replacement that lengthens the text can be cut. With 100 characters in the text,
        // a limit of 102, a search of 3 and a replacement of 10, the length becomes 3 + 2 = 5.
        // With no room left it falls to the search length, so the total stays as it was.
        if (length > searchLength && total + (length - searchLength) > limit) {
            length = searchLength + static_cast<int>(std::max<std::int64_t>(limit - total, 0));
            whole = false;
            Tell(StringId::MaxCharactersExceeded);
        }
        document_.ClearSelection();
        TTextLines& lines = document_.MutableLines();
        std::string text = lines.Text(match.line);
        text.replace(static_cast<std::size_t>(match.column), static_cast<std::size_t>(searchLength),
                     request_.replacement, 0, static_cast<std::size_t>(length));
        lines.SetText(match.line, std::move(text));
        ++replaced_;
        last_->length = length;
        // Line and column refer to the line as just changed, so the caret must be set before
        // CaretLineChanged re-wraps the paragraph.
        document_.SetCaret({match.line, std::min(match.column + length, kMaxLineLength)});
        document_.CaretLineChanged();
        // After a cut the refresh is left to Run, which ends there.
        if (whole)
            document_.Refresh();
        return whole;
    }

    /// The last match dealt with, selected with the caret at its start.
    void SelectLast()
    {
        const TTextLines& lines = document_.Lines();
        const TextPosition start = lines.OffsetToPosition(last_->offset);
        const TextPosition end =
            lines.OffsetToCaret(last_->offset + static_cast<std::uint32_t>(last_->length));
        GoToMatch(document_, start);
        document_.SelectPositions(end, document_.Caret());
        document_.Refresh();
    }

    TEditDocument& document_;
    const ReplaceRequest& request_;
    TReplacePrompts& prompts_;
    std::optional<HandledMatch> last_;
    int replaced_ = 0;
};

}  // namespace

int RunReplace(TEditDocument& document, const ReplaceRequest& request, TReplacePrompts& prompts)
{
    return TReplaceRun(document, request, prompts).Run();
}

}  // namespace qv
