/*
 * Keeps a list of control factories under their class names and makes controls from it. A fixed
 * table of three classes drives both registration and removal, so the two always cover the same
 * names. All of it works on the single registry that ControlClasses() returns, and Create finds a
 * class only between its registration and its removal.
 */
#include "controls/ClassRegistry.h"

#include "controls/SpinButton.h"
#include "controls/TabStrip.h"
#include "controls/ThermoBar.h"

#include <algorithm>
#include <cstring>

namespace qv {

namespace {

TQvControl* MakeSpin(QWidget* parent, std::uint32_t style)
{
    return new TSpinButton(parent, style);
}

// The style is dropped here; the parameter is there to fit the Factory signature that the table
// needs.
TQvControl* MakeThermo(QWidget* parent, std::uint32_t)
{
    return new TThermoBar(parent);
}

TQvControl* MakeTabs(QWidget* parent, std::uint32_t)
{
    return new TTabStrip(parent);
}

constexpr struct {
    const char* name;
    TClassRegistry::Factory factory;
} kControlClasses[] = {
    {kSpinClassName, MakeSpin},
    {kThermoClassName, MakeThermo},
    {kTabsClassName, MakeTabs},
};

}  // namespace

bool TClassRegistry::Register(const char* name, Factory factory)
{
    if (Has(name))
        return false;
    classes_.push_back({name, factory});
    return true;
}

void TClassRegistry::Unregister(const char* name)
{
    // The entry holds a std::string, so names are compared by their characters and not by address.
    // An unknown name removes nothing.
    std::erase_if(classes_, [name](const Entry& entry) { return entry.name == name; });
}

bool TClassRegistry::Has(const char* name) const
{
    return std::any_of(classes_.begin(), classes_.end(),
                       [name](const Entry& entry) { return entry.name == name; });
}

TQvControl* TClassRegistry::Create(const char* name, QWidget* parent, std::uint32_t style) const
{
    for (const Entry& entry : classes_)
        if (entry.name == name)
            return entry.factory(parent, style);
    return nullptr;
}

std::vector<std::string> TClassRegistry::Names() const
{
    std::vector<std::string> names;
    for (const Entry& entry : classes_)
        names.push_back(entry.name);
    return names;
}

TClassRegistry& ControlClasses()
{
    // Built on the first call and shared by every later one.
    static TClassRegistry registry;
    return registry;
}

bool RegisterControlClasses()
{
    // A name already present is skipped, so a second call succeeds and keeps the factory that
    // holds the name.
    for (const auto& [name, factory] : kControlClasses)
        if (!ControlClasses().Has(name) && !ControlClasses().Register(name, factory))
            return false;
    return true;
}

void UnregisterControlClasses()
{
    for (const auto& entry : kControlClasses)
        ControlClasses().Unregister(entry.name);
}

}  // namespace qv
