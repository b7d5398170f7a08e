#pragma once

#include <string>

// Replace Text carried out on an editor's text. A run covers the text from the caret to its end: what stands
// before the caret is not searched, and since each search starts behind the previous replacement, a
// replacement that contains the searched text is not replaced again. Each replacement changes its own
// display line in place and then re-wraps the caret's paragraph only.

namespace qv {

class TEditDocument;

enum class ReplaceAnswer { Yes, No, Cancel };

/// What a replace run asks its window for.
class TReplacePrompts {
public:
    virtual ~TReplacePrompts() = default;
    /// "Replace This String?" with the match selected and in view.
    virtual ReplaceAnswer AskReplace() = 0;
    /// The wait cursor, on while a run without questions goes on and off again however it ends.
    virtual void ShowWait(bool on) = 0;
};

/// The Replace Text dialog's fields.
struct ReplaceRequest {
    std::string search;       ///< at most 60 characters
    std::string replacement;  ///< at most 60 characters
    bool matchCase = false;
    bool verify = true;  ///< ask before each replacement
};

/// Replaces the searched text from the caret to the end of the text. Afterwards the last match handled is
/// selected (over what replaced it, or over itself when it was left), with the caret at its start. Without
/// any match "String not found" is shown. A replacement that would take the text past its owner's maximum
/// is cut to fit, "Max characters exceeded" is shown, and the run ends there. Cancel ends the run with the
/// match in question selected. Answers the number of replacements made.
int RunReplace(TEditDocument& document, const ReplaceRequest& request, TReplacePrompts& prompts);

}  // namespace qv
