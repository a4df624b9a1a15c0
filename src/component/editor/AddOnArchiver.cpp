/*
 * Keeps the list of add-on descriptors from creation to release. enumerate() fills an empty list
 * from the add-on table, taking for each row the object of a registered factory or else a
 * table-driven one; initializeAddOnModules() then hands both interfaces to the listed add-ons.
 * Factories live in one process-wide table, so a registration counts only for lists filled after
 * it. removeAll(), which the destructor also runs, gives back the descriptors' references.
 */
#include "AddOnArchiver.h"

#include "CodecAddOn.h"
#include "IGenericEditorPluginInterface.h"
#include "TableDrivenAddOn.h"

#include <QHash>

namespace {
// The internal add-ons whose own classes have landed; the others are table-driven stand-ins
// until their editor subsystems register them.
QHash<QString, AddOnArchiver::Factory>& internalFactories() {
    // Built on first use, so a registration made early in the start-up does not meet an
    // unconstructed table.
    static QHash<QString, AddOnArchiver::Factory> factories = {
        {QStringLiteral("CodecAddOn"),
         [] {
             auto* addOn = new CodecAddOn;
             addOn->Init_CodecAddOn();
             return static_cast<IGenericEditorPluginInterface*>(addOn);
         }},
    };
    return factories;
}
} // namespace

AddOnArchiver::AddOnArchiver(QObject* parent) : QObject(parent) {}

AddOnArchiver::~AddOnArchiver() {
    removeAll();
}

void AddOnArchiver::registerInternalAddOn(const QString& name, Factory factory) {
    if (factory)
        internalFactories().insert(name, std::move(factory));
    else
        internalFactories().remove(name);
}

bool AddOnArchiver::enumerate() {
    if (m_modules.isEmpty())
        enumInternalAddOn();
    return true;
}

bool AddOnArchiver::enumInternalAddOn() {
    const AddOnTableRow* rows = addOnTable();
    for (int i = 0; i < addOnTableSize(); ++i) {
        const QString name = QString::fromLatin1(rows[i].name);
        const QUuid clsid(QString::fromLatin1(rows[i].clsid));
        IGenericEditorPluginInterface* addOn = nullptr;
        auto factory = internalFactories().constFind(name);
        if (factory != internalFactories().cend() && *factory)
            addOn = (*factory)();
        // Also reached when a factory returns null, so each table row ends up with a descriptor.
        if (!addOn)
            addOn = new TableDrivenAddOn(name, clsid, rows[i].editorCount);
        appendAddOn(addOn, clsid, name, rows[i].role);
    }
    return true;
}

TAddOnDescriptor* AddOnArchiver::appendAddOn(IGenericEditorPluginInterface* addOn, const QUuid& clsid,
                                             const QString& name, AddOnRole role) {
    auto* descriptor = new TAddOnDescriptor;
    descriptor->addOn = addOn;
    descriptor->clsid = clsid;
    descriptor->name = name;
    descriptor->role = role;
    m_modules.append(descriptor);
    return descriptor;
}

bool AddOnArchiver::initializeAddOnModules(IMemAPI* memAPI, IClientServices* services) {
    if (!memAPI || !services)
        return false;
    // Add-ons appended after the first successful call are not initialised by a later one.
    if (m_initialized)
        return true;
    for (TAddOnDescriptor* descriptor : m_modules)
        if (descriptor && descriptor->addOn)
            descriptor->addOn->GP_initialize(memAPI, services); // a refusal does not stop the start-up
    m_initialized = true;
    return true;
}

bool AddOnArchiver::removeAll() {
    for (TAddOnDescriptor* descriptor : m_modules) {
        if (!descriptor)
            continue;
        IGenericEditorPluginInterface* addOn = descriptor->addOn;
        // Cleared before the release, so code that runs during it finds no pointer to an add-on
        // that is going.
        descriptor->addOn = nullptr;
        if (addOn)
            addOn->Release();
        delete descriptor;
    }
    m_modules.clear();
    return true;
}
