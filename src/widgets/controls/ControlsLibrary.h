#pragma once

#include <string>

namespace qv {

struct ControlsTable;

/// What loading the controls library came to. When it failed, `problem` says why in words for standard
/// error, and the program must not go on: its dialogs need the controls.
struct ControlsLoad {
    bool loaded = false;
    std::string problem;

    explicit operator bool() const { return loaded; }
};

/// The library's file name, found in the program directory.
inline constexpr char kControlsLibraryName[] = "libqvctl.so";

/// Loads libqvctl.so from ProgramDirectory() and starts it, before any window exists. A second call, once it
/// has succeeded, does nothing and succeeds.
ControlsLoad LoadControlsLibrary();

/// The same from another place, for tests and the dialog editor.
ControlsLoad LoadControlsLibrary(const std::string& path);

/// The library's factories; null until it is loaded.
const ControlsTable* Controls();

/// Stops and unloads the library. Every control must be deleted before; the program does it last.
void UnloadControlsLibrary();

}  // namespace qv
