/*
 * Keeps the one loaded controls library of the process: its handle, its table of factories and its
 * stop function, which are set together and cleared together.
 */
#include "widgets/controls/ControlsLibrary.h"

#include "controls/Controls.h"
#include "platform/Library.h"
#include "platform/Paths.h"

#include <memory>

namespace qv {
namespace {

struct LoadedControls {
    std::unique_ptr<TLibrary> library;
    const ControlsTable* table = nullptr;
    QvControlsStopFunction* stop = nullptr;
};

LoadedControls& Loaded()
{
    static LoadedControls loaded;
    return loaded;
}

}  // namespace

ControlsLoad LoadControlsLibrary()
{
    return LoadControlsLibrary(ProgramDirectory() + kControlsLibraryName);
}

ControlsLoad LoadControlsLibrary(const std::string& path)
{
    LoadedControls& loaded = Loaded();
    if (loaded.table)
        return {true, {}};

    auto library = std::make_unique<TLibrary>(path);
    // On each failure the local handle is dropped and the shared state stays empty, so loading can
    // be tried again.
    if (!*library)
        return {false, "cannot load " + path + ": " + library->LoadError()};
    QvControlsStartFunction* start = nullptr;
    QvControlsStopFunction* stop = nullptr;
    if (!library->Find("QvControlsStart", start) || !library->Find("QvControlsStop", stop))
        return {false, path + " is not the controls library: it lacks QvControlsStart or QvControlsStop"};
    // The library is handed the contract this program was built with and answers null when it
    // cannot serve it.
    const ControlsTable* table = start(kControlsContract);
    if (!table)
        return {false, path + " is older than this program, or could not register its controls"};

    loaded = {std::move(library), table, stop};
    return {true, {}};
}

const ControlsTable* Controls()
{
    return Loaded().table;
}

void UnloadControlsLibrary()
{
    LoadedControls& loaded = Loaded();
    // Stop is code inside the library, so it must run before the handle is released. Without a
    // loaded library it is null and skipped.
    if (loaded.stop)
        loaded.stop();
    loaded = {};
}

}  // namespace qv
