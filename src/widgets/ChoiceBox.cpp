/*
 * Stacks radio buttons in a titled box and joins them in one exclusive group.
 */
#include "widgets/ChoiceBox.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

QGroupBox* MakeChoiceBox(const QString& title, std::initializer_list<QRadioButton*> choices)
{
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (QRadioButton* choice : choices) {
        // The layout makes each button a child of the box, which itself is returned without a
        // parent.
        layout->addWidget(choice);
        group->addButton(choice);
    }
    return box;
}

}  // namespace qv
