#pragma once

#include "storage/settings/IniText.h"

#include <functional>
#include <string>

namespace qv {

/// What the file holds now, which is nothing when it does not exist. It is read only when it has changed
/// since the last call, and the pointer lasts until the next. Null with Error::ReadFailed.
const TIniText* LoadIniFile(const std::string& path);

/// Lets `change` edit the file's latest text while other writers wait, and stores the result unless `change`
/// returns false. A missing file is created. Error::WriteFailed when it cannot be stored.
[[nodiscard]] bool ChangeIniFile(const std::string& path, const std::function<bool(TIniText&)>& change);

}  // namespace qv
