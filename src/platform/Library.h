#pragma once

#include <memory>
#include <string>

namespace qv {

/// A shared library that is loaded by name, until this object ends.
class TLibrary {
public:
    /// Test it before use.
    explicit TLibrary(const std::string& path);
    explicit operator bool() const { return handle_ != nullptr; }

    /// Why it could not be loaded, in the system's words.
    const std::string& LoadError() const { return loadError_; }

    /// Points the variable at the C entry point of that name. False, and null, when there is none.
    template <class Function>
    bool Find(const char* name, Function*& function) const
    {
        function = reinterpret_cast<Function*>(FindSymbol(name));
        return function != nullptr;
    }

private:
    struct Unload {
        void operator()(void* handle) const;
    };

    void* FindSymbol(const char* name) const;

    std::unique_ptr<void, Unload> handle_;
    std::string loadError_;
};

}  // namespace qv
