#pragma once

#include "resources/Strings.h"

#include <QString>

#include <string>
#include <string_view>

// The border between the program's text and Qt's. A std::string holds either ANSI text or a host path, and
// the two convert differently.

namespace qv {

QString FromAnsi(std::string_view ansi);

/// A character that cannot be stored becomes '?'.
std::string ToAnsi(const QString& text);

QString FromPath(std::string_view path);
std::string ToPath(const QString& path);

inline QString LoadText(StringId id)
{
    return FromAnsi(LoadString(id));
}

}  // namespace qv
