#pragma once

#include "controls/Controls.h"

#include <string>
#include <vector>

namespace qv {

/// The control classes that the library offers by name. Starting the library registers its three; stopping
/// it takes them away again.
class TClassRegistry {
public:
    using Factory = TQvControl* (*)(QWidget* parent, std::uint32_t style);

    /// False when the name is taken already.
    bool Register(const char* name, Factory factory);
    void Unregister(const char* name);
    bool Has(const char* name) const;

    /// Null for a name that is not registered.
    TQvControl* Create(const char* name, QWidget* parent, std::uint32_t style) const;

    /// The names in the order of their registration.
    std::vector<std::string> Names() const;

private:
    struct Entry {
        std::string name;
        Factory factory;
    };
    std::vector<Entry> classes_;
};

/// The library's one registry.
TClassRegistry& ControlClasses();

/// Registers spin, thermometer and tabs, in that order. False at the first that fails.
bool RegisterControlClasses();
void UnregisterControlClasses();

}  // namespace qv
