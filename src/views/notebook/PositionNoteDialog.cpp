/*
 * Offers top or bottom as two radio buttons and hands the choice to PositionNote on OK.
 */
#include "views/notebook/PositionNoteDialog.h"

#include "resources/Strings.h"
#include "views/notebook/PositionNote.h"
#include "widgets/Icons.h"
#include "widgets/QtText.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {
namespace {

constexpr int kIconSide = 32;

}  // namespace

// The session is held by reference and must outlive the dialog.
TPositionNoteDialog::TPositionNoteDialog(TDatabaseSession& session, RecordId note, QWidget* parent)
    : THelpDialog(LoadText(StringId::ButtonPositionNote), kPositionNoteHelp, parent), session_(session),
      note_(note), top_(Named(new QRadioButton(LoadText(StringId::PositionTopOfList)), "top")),
      bottom_(Named(new QRadioButton(LoadText(StringId::PositionBottomOfList)), "bottom"))
{
    setObjectName(QStringLiteral("positionNote"));
    auto* frame = new QGroupBox(LoadText(StringId::PositionNoteCaption));
    auto* row = new QHBoxLayout(frame);
    auto* icon = new QLabel;
    icon->setPixmap(LoadIcon("notebook").pixmap(kIconSide, kIconSide));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* choices = new QVBoxLayout;
    choices->addWidget(top_);
    choices->addWidget(bottom_);
    // Adding choices to the frame's own layout makes both radio buttons children of frame. Sharing
    // that parent makes them exclude each other, and the frame deletes them.
    row->addLayout(choices, 1);
    Body()->addWidget(frame);
    // One button is checked from the start, so accept() can test top_ alone and take anything else
    // as bottom.
    top_->setChecked(true);
}

// The move runs before the base class closes the dialog, so a failure is reported while it is
// still open.
void TPositionNoteDialog::accept()
{
    (void)PositionNote(session_, note_, top_->isChecked() ? NotePlace::Top() : NotePlace::Bottom());
    THelpDialog::accept();
}

bool RunPositionNote(TDatabaseSession& session, RecordId note, QWidget* parent)
{
    TPositionNoteDialog dialog(session, note, parent);
    return dialog.Run();
}

}  // namespace qv
