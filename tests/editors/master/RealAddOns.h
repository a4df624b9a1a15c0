// The program's own add-ons, picked by class name: made exactly as the program makes them (its
// registration list, then the registry's creation in table order), so a test gets the add-on
// that the program would run, with the class identifier and role of the table.
#pragma once

#include "AddOnArchiver.h"
#include "EditorAddOns.h"
#include "IGenericEditorPluginInterface.h"

#include <QStringList>

namespace editorstest {

// Appends the named add-ons to the registry in the program's creation order; answers the names
// that no add-on of the program carries.
inline QStringList appendRealAddOns(AddOnArchiver& registry, const QStringList& names) {
    registerEditorAddOns();
    AddOnArchiver program;
    program.enumInternalAddOn();
    QStringList unknown = names;
    for (const TAddOnDescriptor* descriptor : program.modules()) {
        if (!descriptor->addOn || !names.contains(descriptor->name))
            continue;
        // The registry takes its own reference; the others go with the scratch registry.
        descriptor->addOn->AddRef();
        registry.appendAddOn(descriptor->addOn, descriptor->clsid, descriptor->name, descriptor->role);
        unknown.removeAll(descriptor->name);
    }
    return unknown;
}

} // namespace editorstest
