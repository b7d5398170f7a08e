#include "Bench.h"
#include "BenchWidgets.h"
#include "editing/ui/editor/TextEditor.h"

#include <QApplication>
#include <QKeyEvent>

#include <memory>
#include <string>

namespace qv {
namespace {

/// An entry's text of paragraphs of some 600 characters, as long as asked.
std::string SampleText(std::size_t length)
{
    static constexpr std::string_view kWords[] = {"meeting",   "with",   "the", "client", "about", "next",
                                                  "quarter's", "budget", "and", "travel", "plans", "for"};
    std::string text;
    std::size_t word = 0;
    while (text.size() < length) {
        const std::string_view next = kWords[word++ % std::size(kWords)];
        text += next;
        text += (word % 90 == 0) ? '\n' : ' ';
    }
    text.resize(length);
    return text;
}

class TEditorUnderTest {
public:
    explicit TEditorUnderTest(std::string text) : text_(std::move(text))
    {
        editor_.resize(600, 400);
        editor_.show();
        QApplication::processEvents();
        Reload();
    }

    void Reload()
    {
        EditorParams params;
        params.text = text_;
        params.caretOffset = static_cast<std::int32_t>(text_.size() / 2);
        Require(editor_.SetParameters(params));
        editor_.setFocus();
        QApplication::processEvents();
    }

    /// Keystrokes as a user types them: letters, and blanks that end words, each painted as the event loop
    /// paints it (what the keystroke marked for repainting) before the next.
    void Type()
    {
        static constexpr std::string_view kTyped = "please bring the signed contract ";
        for (const char c : kTyped) {
            const QString text(QLatin1Char{c});
            QKeyEvent press(QEvent::KeyPress, c == ' ' ? Qt::Key_Space : Qt::Key_A + (c - 'a'),
                            Qt::NoModifier, text);
            QApplication::sendEvent(&editor_, &press);
            QApplication::processEvents();
        }
        Require(editor_.IsModified());
    }

private:
    std::string text_;
    TTextEditor editor_;
};

/// A keystroke in a long text, against one in a short text: typing and re-wrapping stay within the
/// paragraph, and painting within the window.
class TTypeBench : public TComparison {
public:
    void BeforeRound() override
    {
        long_->Reload();
        short_->Reload();
    }
    void Ours() override { long_->Type(); }
    void Reference() override { short_->Type(); }

private:
    static bool Ready()
    {
        NeedWidgets();
        return true;
    }

    bool ready_ = Ready();
    std::unique_ptr<TEditorUnderTest> long_ = std::make_unique<TEditorUnderTest>(SampleText(60000));
    std::unique_ptr<TEditorUnderTest> short_ = std::make_unique<TEditorUnderTest>(SampleText(300));
};

const TBenchmark kType = TBenchmark::Of<TTypeBench>("type", 2);

}  // namespace
}  // namespace qv
