/*
 * Loads a shared library, keeps the reason when that fails, and looks up its symbols.
 */
#include "platform/Library.h"

#include <dlfcn.h>

namespace qv {

// RTLD_NOW makes an unresolved function fail here instead of at its first call.
TLibrary::TLibrary(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (handle_)
        return;
    loadError_ = dlerror();
    if (const std::string ownName = path + ": "; loadError_.starts_with(ownName))
        loadError_.erase(0, ownName.size());
}

void TLibrary::Unload::operator()(void* handle) const
{
    dlclose(handle);
}

void* TLibrary::FindSymbol(const char* name) const
{
    return handle_ ? dlsym(handle_.get(), name) : nullptr;
}

}  // namespace qv
