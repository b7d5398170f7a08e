// The library's C entry points: what the program finds by name after loading it.

#include "controls/Controls.h"

#include "controls/ClassRegistry.h"
#include "controls/SpinButton.h"
#include "controls/TabStrip.h"
#include "controls/ThermoBar.h"

namespace qv {

namespace {

// Set by QvControlsStart and cleared by QvControlsStop; the four factories in the table answer
// null while it is false.
bool started = false;

TQvSpin* CreateSpin(QWidget* parent, std::uint32_t style)
{
    return started ? new TSpinButton(parent, style) : nullptr;
}

TQvThermo* CreateThermo(QWidget* parent)
{
    return started ? new TThermoBar(parent) : nullptr;
}

TQvTabs* CreateTabs(QWidget* parent)
{
    return started ? new TTabStrip(parent) : nullptr;
}

TQvControl* CreateByName(const char* className, QWidget* parent, std::uint32_t style)
{
    // The null test comes before the lookup, which compares the name with stored strings.
    return started && className ? ControlClasses().Create(className, parent, style) : nullptr;
}

// Does not look at the started flag, so controls that outlive QvControlsStop are still recognised.
// A null widget fails each cast and gives null.
TQvControl* ControlOf(QWidget* widget)
{
    if (auto* spin = qobject_cast<TSpinButton*>(widget))
        return spin;
    if (auto* thermo = qobject_cast<TThermoBar*>(widget))
        return thermo;
    if (auto* tabs = qobject_cast<TTabStrip*>(widget))
        return tabs;
    return nullptr;
}

const ControlsTable kTable{
    .contract = kControlsContract,
    .CreateSpin = CreateSpin,
    .CreateThermo = CreateThermo,
    .CreateTabs = CreateTabs,
    .CreateByName = CreateByName,
    .ControlOf = ControlOf,
};

}  // namespace

}  // namespace qv

extern "C" const qv::ControlsTable* QvControlsStart(std::uint32_t programContract)
{
    // With a library contract of 1, a program that passes 1 goes on and one that passes 2 gets
    // null. The version is tested first, so a refused program registers nothing.
    if (programContract > qv::kControlsContract || !qv::RegisterControlClasses())
        return nullptr;
    qv::started = true;
    return &qv::kTable;
}

extern "C" void QvControlsStop()
{
    qv::UnregisterControlClasses();
    qv::started = false;
}
