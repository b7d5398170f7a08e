#include "support/windows/DialogCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <map>
#include <set>

namespace qv::test {

QChar MnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

QString TextOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    return {};
}

namespace {

std::string NameOf(const QWidget* widget)
{
    std::string name = widget->metaObject()->className();
    if (!widget->objectName().isEmpty())
        name += " \"" + widget->objectName().toStdString() + "\"";
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        name += " '" + label->text().toStdString() + "'";
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        name += " '" + button->text().toStdString() + "'";
    return name;
}

bool IsShownIn(const QWidget* widget, const QDialog* dialog)
{
    return widget->isVisibleTo(dialog) && widget->window() == dialog;
}

/// Whether the widget is something the user fills in or presses, and not a part of another such widget.
bool IsField(const QWidget* widget)
{
    const bool field =
        qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
        qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
        qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) ||
        (qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget));
    if (!field)
        return false;
    for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
        if (qobject_cast<const QComboBox*>(above) || qobject_cast<const QAbstractSpinBox*>(above) ||
            qobject_cast<const QAbstractItemView*>(above))
            return false;
    }
    return true;
}

bool InButtonBox(const QWidget* widget)
{
    return qobject_cast<const QDialogButtonBox*>(widget->parentWidget()) != nullptr;
}

/// A field without a name of its own may stand for a named widget whose focus proxy it is.
bool HasName(const QWidget* field, const QDialog* dialog)
{
    for (const QWidget* widget = field; widget && widget != dialog; widget = widget->parentWidget()) {
        if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
            return widget == field || widget->focusProxy() == field ||
                   (widget->focusProxy() && widget->focusProxy()->focusProxy() == field);
    }
    return false;
}

void CheckTextsFit(QDialog* dialog, const char* when, std::vector<std::string>& problems)
{
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (!IsShownIn(widget, dialog) || TextOf(widget).isEmpty())
            continue;
        if (!qobject_cast<QLabel*>(widget) && !qobject_cast<QAbstractButton*>(widget))
            continue;
        const QSize hint = widget->sizeHint();
        const QSize size = widget->size();
        bool fits = size.width() >= hint.width() && size.height() >= hint.height();
        if (const auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap())
            fits = size.height() >= label->heightForWidth(size.width());
        if (!fits) {
            problems.push_back(NameOf(widget) + " is clipped " + when + ": it needs " +
                               std::to_string(hint.width()) + "x" + std::to_string(hint.height()) +
                               " and has " + std::to_string(size.width()) + "x" +
                               std::to_string(size.height()));
        }
    }
}

void CheckMnemonics(QDialog* dialog, std::vector<std::string>& problems)
{
    std::map<QChar, const QWidget*> owners;
    for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (!IsShownIn(widget, dialog))
            continue;
        const QChar letter = MnemonicOf(TextOf(widget));
        if (letter.isNull())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->buddy())
            problems.push_back(NameOf(widget) + " has a mnemonic but no field to go to");
        const auto [owner, isNew] = owners.try_emplace(letter, widget);
        if (!isNew) {
            problems.push_back("the mnemonic '" + QString(letter).toStdString() + "' of " + NameOf(widget) +
                               " is also that of " + NameOf(owner->second));
        }
    }
}

/// The buttons that are exclusive with this one, itself included, as Qt groups them: those of its exclusive
/// button group, or else its auto-exclusive siblings. Empty for a button that stands alone.
std::vector<QAbstractButton*> ExclusiveSetOf(QAbstractButton* button)
{
    std::vector<QAbstractButton*> members;
    if (!button->isCheckable())
        return members;
    if (const QButtonGroup* group = button->group()) {
        if (group->exclusive()) {
            for (QAbstractButton* member : group->buttons())
                members.push_back(member);
        }
    } else if (button->autoExclusive() && button->parentWidget()) {
        for (QAbstractButton* member : button->parentWidget()->findChildren<QAbstractButton*>()) {
            if (member->isCheckable() && member->autoExclusive() && !member->group())
                members.push_back(member);
        }
    }
    if (members.size() < 2)
        members.clear();
    return members;
}

/// The button at which Tab entered an exclusive set, or null. Qt lets Tab stop at one button of the set:
/// at first the first in the focus chain, then the one that last had the focus (the arrow keys check the
/// button that they move to, so this is the checked one once the user has chosen).
QAbstractButton* EntryOf(const std::vector<QAbstractButton*>& members, const std::vector<QWidget*>& chain)
{
    for (QWidget* widget : chain) {
        if (const auto found = std::find(members.begin(), members.end(), widget); found != members.end())
            return *found;
    }
    return nullptr;
}

/// The members that the arrow keys reach from the entry, pressing them as the user would. The arrows check
/// the buttons they reach; the set is given back its checked button (or none) afterwards.
std::set<const QWidget*> ReachedByArrows(QAbstractButton* entry, const std::vector<QAbstractButton*>& members)
{
    QAbstractButton* checked = nullptr;
    for (QAbstractButton* member : members) {
        if (member->isChecked())
            checked = member;
    }

    std::set<const QWidget*> reached{entry};
    std::vector<QAbstractButton*> toVisit{entry};
    while (!toVisit.empty()) {
        QAbstractButton* from = toVisit.back();
        toVisit.pop_back();
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Right, Qt::Key_Left}) {
            from->setFocus(Qt::TabFocusReason);
            QTest::keyClick(from, key);
            auto* now = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            if (now && std::find(members.begin(), members.end(), now) != members.end() &&
                reached.insert(now).second)
                toVisit.push_back(now);
        }
    }

    if (checked) {
        checked->setChecked(true);
    } else {
        for (QAbstractButton* member : members) {
            if (!member->isChecked())
                continue;
            QButtonGroup* group = member->group();
            if (group)
                group->setExclusive(false);
            else
                member->setAutoExclusive(false);
            member->setChecked(false);
            if (group)
                group->setExclusive(true);
            else
                member->setAutoExclusive(true);
        }
    }
    return reached;
}

void CheckFields(QDialog* dialog, std::vector<std::string>& problems)
{
    std::vector<QWidget*> fields;
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (IsShownIn(widget, dialog) && widget->isEnabled() && IsField(widget))
            fields.push_back(widget);
    }

    // Real Tab presses, round the dialog and a little further. The focus, and the Tab stops that Qt moves
    // within a set of exclusive buttons as their focus changes, go back to what they were.
    QWidget* const before = dialog->focusWidget();
    std::vector<std::pair<QAbstractButton*, Qt::FocusPolicy>> policies;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        policies.emplace_back(button, button->focusPolicy());
    std::set<const QWidget*> reached;
    std::vector<QWidget*> chain;
    if (!dialog->focusWidget())
        QTest::keyClick(dialog, Qt::Key_Tab);
    for (std::size_t press = 0; press < 2 * fields.size() + 4; ++press) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != dialog)
            focus = dialog->focusWidget();
        if (!focus)
            break;
        if (reached.insert(focus).second)
            chain.push_back(focus);
        // The program's text editor types Tab as a character; Ctrl+Tab leaves it.
        const bool typesTab = focus->inherits("qv::TTextEditor");
        QTest::keyClick(focus, Qt::Key_Tab, typesTab ? Qt::ControlModifier : Qt::NoModifier);
    }

    // Tab enters a set of exclusive buttons at one button only (Qt's rule); the arrow keys go on from there.
    std::set<const QWidget*> walked;
    for (QWidget* field : fields) {
        auto* button = qobject_cast<QAbstractButton*>(field);
        if (!button || walked.contains(button))
            continue;
        const std::vector<QAbstractButton*> members = ExclusiveSetOf(button);
        if (members.empty())
            continue;
        walked.insert(members.begin(), members.end());
        QAbstractButton* entry = EntryOf(members, chain);
        if (!entry)
            continue;  // reported below, each button as out of Tab's reach
        for (const QWidget* member : ReachedByArrows(entry, members)) {
            if (member != entry && !reached.contains(member))
                reached.insert(member);
        }
        for (QAbstractButton* member : members) {
            if (member != entry && IsShownIn(member, dialog) && member->isEnabled() &&
                !reached.contains(member))
                problems.push_back(NameOf(member) + " cannot be reached with the arrow keys from " +
                                   NameOf(entry));
            reached.insert(member);  // reported once, not again for Tab
        }
    }

    if (before)
        before->setFocus(Qt::OtherFocusReason);
    for (const auto& [button, policy] : policies)
        button->setFocusPolicy(policy);

    for (const QWidget* field : fields) {
        const QWidget* target = field->focusProxy() ? field->focusProxy() : field;
        if (!reached.contains(field) && !reached.contains(target))
            problems.push_back(NameOf(field) + " cannot be reached with Tab");
        if (!InButtonBox(field) && !HasName(field, dialog))
            problems.push_back(NameOf(field) + " has no objectName");
    }
}

/// Right after the dialog opens, before any Tab: a focused push button is the default while it has the
/// focus (Qt's autoDefault), so the walk round the fields must not come first.
void CheckDefault(QDialog* dialog, std::vector<std::string>& problems)
{
    for (const QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
        if (const QPushButton* ok = box->button(QDialogButtonBox::Ok); ok && !ok->isDefault())
            problems.push_back("OK is not the default button");
    }
}

}  // namespace

std::vector<std::string> CheckDialog(QDialog* dialog)
{
    std::vector<std::string> problems;
    const bool wasShown = dialog->isVisible();
    if (!wasShown)
        dialog->adjustSize();
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog)) {
        problems.push_back("the dialog does not open");
        return problems;
    }

    CheckTextsFit(dialog, "as it is shown", problems);
    const QSize shown = dialog->size();
    dialog->resize(dialog->sizeHint());
    QApplication::processEvents();
    CheckTextsFit(dialog, "at the dialog's size hint", problems);
    dialog->resize(shown);

    dialog->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog))
        problems.push_back("the dialog does not become active");
    CheckDefault(dialog, problems);
    CheckMnemonics(dialog, problems);
    CheckFields(dialog, problems);
    if (!wasShown)
        dialog->hide();
    return problems;
}

}  // namespace qv::test
