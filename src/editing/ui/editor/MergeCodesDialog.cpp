/*
 * Shows a tick box for each merge field and turns the ticked ones into one block of text through
 * MergeCodeBlock. ChooseMergeCodes runs the dialog and gives its caller the same empty answer for
 * Cancel and for OK with nothing ticked.
 */
#include "editing/ui/editor/MergeCodesDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QVBoxLayout>

namespace qv {
namespace {

// Each caption's & marks a different Alt key; a new caption needs a letter that is still free.
struct MergeBox {
    const char* caption;
    const char* name;
};

/// In the order of MergeField.
constexpr MergeBox kBoxes[kMergeFieldCount] = {
    {"&Mr/Ms", "salutation"},
    {"&First Name", "firstName"},
    {"&Last Name", "lastName"},
    {"&Title", "title"},
    {"&Organization", "organization"},
    {"Address &1", "address1"},
    {"Address &2", "address2"},
    {"&City", "city"},
    {"&State", "state"},
    {"&Zip Code", "zipCode"},
    {"Countr&y", "country"},
    {"&E-Mail Address", "emailAddress"},
};

}  // namespace

TMergeCodesDialog::TMergeCodesDialog(QWidget* parent)
    : THelpDialog(QStringLiteral("Generate Mail Merge Codes"), kMergeCodesHelp, parent)
{
    setObjectName(QStringLiteral("mergeCodes"));
    // Two columns, read down the first and then the second, as Tab goes.
    auto* grid = new QGridLayout;
    // Rounded up so that an odd count still fits two columns. With 12 fields there are 6 rows:
    // field 5 goes to row 5 of column 0, field 6 to row 0 of column 1.
    constexpr int kRows = (kMergeFieldCount + 1) / 2;
    for (std::size_t i = 0; i < kMergeFieldCount; ++i) {
        boxes_[i] = Named(new QCheckBox(QLatin1String(kBoxes[i].caption), this), kBoxes[i].name);
        grid->addWidget(boxes_[i], static_cast<int>(i % kRows), static_cast<int>(i / kRows));
    }
    Body()->addLayout(grid);
}

std::string TMergeCodesDialog::Block() const
{
    // Box i stands for field i, so the order of kBoxes decides which code a tick gives.
    MergeCodeSelection selection{};
    for (std::size_t i = 0; i < kMergeFieldCount; ++i)
        selection[i] = boxes_[i]->isChecked();
    return MergeCodeBlock(selection);
}

std::optional<std::string> ChooseMergeCodes(QWidget* parent)
{
    TMergeCodesDialog dialog(parent);
    if (!dialog.Run())
        return std::nullopt;
    std::string block = dialog.Block();
    if (block.empty())
        return std::nullopt;
    return block;
}

}  // namespace qv
