/*
 * Compares whole blocks of merge codes, for selections from none to all, with the exact text
 * expected, so separators and line breaks count as much as the codes.
 */
#include "editing/text/MergeCodes.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace qv {
namespace {

MergeCodeSelection Ticked(std::initializer_list<MergeField> fields)
{
    MergeCodeSelection selection{};
    for (const MergeField field : fields)
        selection[static_cast<std::size_t>(field)] = true;
    return selection;
}

TEST(MergeCodeBlock, LaysTheCodesOutAsAnAddressLabel)
{
    using enum MergeField;
    MergeCodeSelection all{};
    all.fill(true);
    // A line or separator without its codes vanishes: salutation, last name and state give two
    // lines with no blanks between, and city with zip code keeps two spaces but no comma.
    const struct {
        MergeCodeSelection selection;
        const char* block;
    } cases[] = {
        {all, "[Mr/Ms] [First Name] [Last Name]\n[Title]\n[Organization]\n[Address1]\n[Address2]\n"
              "[City], [State]  [Zip Code]\n[Country]\n[E-Mail Address]"},
        {Ticked({State, ZipCode}), "[State]  [Zip Code]"},
        {Ticked({City, ZipCode}), "[City]  [Zip Code]"},
        {Ticked({FirstName, Title}), "[First Name]\n[Title]"},
        {Ticked({Salutation, LastName, State}), "[Mr/Ms] [Last Name]\n[State]"},
        {Ticked({EmailAddress}), "[E-Mail Address]"},
        {Ticked({}), ""},
    };
    for (const auto& [selection, block] : cases)
        EXPECT_EQ(MergeCodeBlock(selection), block);
}

}  // namespace
}  // namespace qv
