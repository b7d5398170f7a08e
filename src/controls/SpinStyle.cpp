/*
 * A dialog that edits the ID and the wrap bit of a spin button's style. It works on its own copy
 * of the record: the widgets start from that copy, two slots keep the OK button and the flags text
 * in step with them, and accept() writes the result back once the ID passes. Cancelling leaves the
 * copy as it was.
 */
#include "controls/SpinStyle.h"

#include "controls/Controls.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

QString SpinFlagsText(std::uint32_t style)
{
    return (style & kSpinWrap) != 0 ? QStringLiteral("SPNS_WRAP") : QString();
}

TSpinStyleDialog::TSpinStyleDialog(const SpinStyleRecord& record, IdCheck acceptId, QWidget* parent)
    : QDialog(parent), record_(record), acceptId_(std::move(acceptId))
{
    setWindowTitle(QStringLiteral("Spin Button Style..."));
    setObjectName(QStringLiteral("spinStyleDialog"));

    // Widgets are made without a parent; the dialog owns them once the layout below is installed
    // on it.
    id_ = new QLineEdit(record.id.left(kMaxIdLength));
    id_->setObjectName(QStringLiteral("idValue"));
    id_->setMaxLength(kMaxIdLength);
    wrap_ = new QCheckBox(QStringLiteral("&Wrap around"));
    wrap_->setObjectName(QStringLiteral("wrapAround"));
    wrap_->setChecked((record.style & kSpinWrap) != 0);

    auto* form = new QFormLayout;
    auto* label = new QLabel(QStringLiteral("&ID Value:"));
    label->setBuddy(id_);
    form->addRow(label, id_);
    form->addRow(QString(), wrap_);
    flags_ = new QLabel;
    flags_->setObjectName(QStringLiteral("flagsText"));
    form->addRow(QStringLiteral("Style flags:"), flags_);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons_->setObjectName(QStringLiteral("buttons"));
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons_->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &TSpinStyleDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &TSpinStyleDialog::reject);
    connect(id_, &QLineEdit::textChanged, this, &TSpinStyleDialog::FollowId);
    connect(wrap_, &QCheckBox::toggled, this, &TSpinStyleDialog::FollowWrap);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons_);
    // The first values were set before the signals were connected, so both slots are run once by
    // hand to bring the button and the flags text up to date.
    FollowId();
    FollowWrap();
}

std::uint32_t TSpinStyleDialog::ChosenStyle() const
{
    // Keeps the upper 16 bits and rebuilds the lower 16 from the box alone: 0x00030005 becomes
    // 0x00030001 when checked and 0x00030000 when not.
    return (record_.style & 0xFFFF0000u) | (wrap_->isChecked() ? kSpinWrap : 0u);
}

void TSpinStyleDialog::FollowWrap()
{
    const QString flags = SpinFlagsText(ChosenStyle());
    flags_->setText(flags.isEmpty() ? QStringLiteral("none") : flags);
}

void TSpinStyleDialog::FollowId()
{
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!id_->text().isEmpty());
}

void TSpinStyleDialog::accept()
{
    const QString id = id_->text();
    // An empty ID is refused before acceptId_ is asked, and without an acceptId_ any other ID
    // passes. On refusal the dialog stays open with the text selected for retyping.
    if (id.isEmpty() || (acceptId_ && !acceptId_(id))) {
        id_->setFocus();
        id_->selectAll();
        return;
    }
    // The record changes only here, before the base class closes the dialog with its accepted
    // result.
    record_.id = id;
    record_.style = ChosenStyle();
    QDialog::accept();
}

}  // namespace qv
