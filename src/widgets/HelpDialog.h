#pragma once

#include "resources/HelpContext.h"
#include "storage/Scoped.h"

#include <QDialog>
#include <QDialogButtonBox>

class QFormLayout;
class QKeyEvent;
class QVBoxLayout;

namespace qv {

/// The base of every dialog: a body above a row of buttons, and a topic of the manual that is current for as
/// long as the dialog exists. A dialog fills Body() in its constructor, and checks and takes its fields in
/// accept(). Esc and the close box do what Cancel does, which is reject(): a dialog whose reject() stays
/// open (or asks first) stays open for all three. OK is the default button; OK, Cancel, Help, Yes and No
/// show their pictures. Tab goes through the fields in the order they were made, then the buttons, and the
/// dialog opens on its first field (or on the one that has been given the focus before).
///
/// Topics nest with dialogs: the one given here is gHelpContext from construction until destruction, and
/// then the one from before it is current again. The Help button and F1 open gHelpContext as it is then, so
/// a dialog that changes it (a paged dialog, for its page) gets help on what is on view.
class THelpDialog : public QDialog {
    Q_OBJECT

public:
    using StandardButtons = QDialogButtonBox::StandardButtons;
    static constexpr StandardButtons kOkCancelHelp =
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help;

    THelpDialog(const QString& title, HelpContext help, QWidget* parent,
                StandardButtons buttons = kOkCancelHelp);

    /// Runs the dialog modally. True when it was closed with OK.
    bool Run() { return exec() == Accepted; }

    void CmHelp();

protected:
    QVBoxLayout* Body() const { return body_; }
    QDialogButtonBox* ButtonBox() const { return buttons_; }

    /// Adds an empty form of labelled fields to the body.
    QFormLayout* AddForm();

    /// Says why the dialog stays open, and puts the focus on the field with its text selected.
    void Refuse(QWidget* field, const QString& message);

    /// The same, for a field whose reader has already answered with a beep: only the focus moves.
    void Refuse(QWidget* field);

    /// True when the focus has just gone to another of the dialog's own fields. A field checked as it is left
    /// is not checked when the focus goes to OK, Cancel or Help, or out of the dialog: OK checks every field.
    bool FocusMovedToField() const;

    /// F1 opens the manual at the current topic, also where the program-wide F1 key is not installed.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TScopedValue<HelpContext> helpContext_;
    QVBoxLayout* body_;
    QDialogButtonBox* buttons_;
};

/// Gives a new widget the name by which tests find it: `form->addRow("&Name:", Named(new QLineEdit,
/// "name"));`
template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace qv
