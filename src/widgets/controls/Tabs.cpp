/*
 * Hosts the library's tab strip in a layout without margins and passes calls straight to it. The
 * control pointer is set once, in the constructor, and stays null without the library, so each
 * method tests it first and answers false, 0, -1 or an empty text.
 */
#include "widgets/controls/Tabs.h"

#include "controls/Controls.h"
#include "widgets/controls/ControlsLibrary.h"

#include <QVBoxLayout>

namespace qv {

TTabs::TTabs(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const ControlsTable* controls = Controls())
        control_ = controls->CreateTabs(this);
    if (control_) {
        control_->Widget()->setObjectName(QStringLiteral("tabStrip"));
        setFocusProxy(control_->Widget());
        layout->addWidget(control_->Widget());
        control_->SetSelectHandler([this](int index) { Q_EMIT tabChosen(index); });
    }
}

bool TTabs::SetTabs(const QStringList& texts, std::uint32_t flags)
{
    // When Create refuses the count, no text is set.
    if (!control_ || !control_->Create(static_cast<int>(texts.size()), flags))
        return false;
    for (int i = 0; i < texts.size(); ++i)
        control_->SetText(i, texts[i]);
    return true;
}

int TTabs::Count() const
{
    return control_ ? control_->Count() : 0;
}

QString TTabs::Text(int index) const
{
    return control_ ? control_->Text(index) : QString();
}

bool TTabs::SetColors(int index, QColor back, QColor text)
{
    // The text colour is tried only after the back colour was accepted, so false can still leave a
    // new back colour.
    return control_ && control_->SetBackColor(index, back) && control_->SetTextColor(index, text);
}

bool TTabs::Select(int index)
{
    return control_ && control_->Select(index);
}

int TTabs::Current() const
{
    return control_ ? control_->Current() : -1;
}

}  // namespace qv
