/*
 * Turns ticked fields into bracketed codes with the separators of an address label. Both functions
 * index one table by the field's value, so its rows must stand in the order of MergeField. The
 * block builder compares the line number of a ticked code with that of the ticked code before it
 * to choose the separator.
 */
#include "editing/text/MergeCodes.h"

namespace qv {
namespace {

struct MergeCode {
    std::string_view name;
    int line;  ///< codes of one line group share a number
};

constexpr std::array<MergeCode, kMergeFieldCount> kCodes{{
    {"Mr/Ms", 0},
    {"First Name", 0},
    {"Last Name", 0},
    {"Title", 1},
    {"Organization", 2},
    {"Address1", 3},
    {"Address2", 4},
    {"City", 5},
    {"State", 5},
    {"Zip Code", 5},
    {"Country", 6},
    {"E-Mail Address", 7},
}};

}  // namespace

std::string_view MergeFieldName(MergeField field)
{
    return kCodes[static_cast<std::size_t>(field)].name;
}

std::string MergeCodeBlock(const MergeCodeSelection& selection)
{
    std::string block;
    int lastLine = -1;
    for (std::size_t i = 0; i < kMergeFieldCount; ++i) {
        if (!selection[i])
            continue;
        const MergeCode& code = kCodes[i];
        // Unticked rows leave no separator behind: City and Zip Code without State give "[City]
        // [Zip Code]".
        if (lastLine == code.line) {
            const auto field = static_cast<MergeField>(i);
            if (field == MergeField::State)
                block += ',';
            else if (field == MergeField::ZipCode)
                block += ' ';
            block += ' ';
        } else if (lastLine >= 0) {
            block += '\n';
        }
        block += '[';
        block += code.name;
        block += ']';
        lastLine = code.line;
    }
    return block;
}

}  // namespace qv
