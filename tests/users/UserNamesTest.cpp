/*
 * Runs IsValidName over a table of names, each with the rules it is tried under.
 */
#include "users/UserNames.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(UserNames, AcceptsLettersDigitsDashesAndUnderscoresAndNoDeviceName)
{
    // A device name counts in upper or lower case but has to be the whole name: Com1 is refused,
    // Com12 is not. A dot or a path needs its rule.
    const struct {
        const char* name;
        NameRules rules;
        bool valid;
    } cases[] = {
        {"ANN", {}, true},   {"ann_2-b", {}, true},
        {"", {}, false},     {"ann b", {}, false},
        {"a.b", {}, false},  {"a.b", {.allowDot = true}, true},
        {"a\\b", {}, false}, {"c:\\db", {.allowPath = true}, true},
        {"Com1", {}, false}, {"CLOCK", {}, false},
        {"LPT1", {}, false}, {"Com12", {}, true},
        {"prn", {}, false},  {"J\xF6rg", {.toOem = true}, false},
    };
    for (const auto& [name, rules, valid] : cases)
        EXPECT_EQ(IsValidName(name, rules), valid) << name;
}

}  // namespace
}  // namespace qv
