/*
 * Looks up an item's description and shows it, converted from ANSI, in the label it is given.
 */
#include "search/ui/whocat/WhoCatDescription.h"

#include "storage/Messages.h"
#include "widgets/QtText.h"

#include <QLabel>

namespace qv {
namespace {

constexpr int kDescriptionLocation = 2121;

}  // namespace

void ShowWhoCatDescription(QLabel& line, TDescriptionReader& reader, std::optional<WhoCatItem> item)
{
    if (!item) {
        line.clear();
        return;
    }
    const std::optional<std::string> description = reader.Description(*item);
    // An item without a description just empties the line; an error is reported when TakeNewDamage
    // is true as well.
    if (!description && reader.TakeNewDamage())
        ReportError(kDataIntegrityError, kDescriptionLocation, Module::WhoCatStore);
    line.setText(FromAnsi(description.value_or(std::string())));
}

}  // namespace qv
