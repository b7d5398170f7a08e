#pragma once

#include <string>
#include <string_view>

namespace qv {

struct NameRules {
    bool allowPath = false;  ///< '\', '/' and ':'
    bool allowDot = false;
    bool toOem = false;  ///< judges the name as it would be stored
};

/// Letters, digits, '-' and '_', and none of the device names that DOS-era systems reserve.
bool IsValidName(std::string_view ansiName, NameRules rules = {});

}  // namespace qv
