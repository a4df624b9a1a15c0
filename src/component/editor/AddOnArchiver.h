// The registry of the add-ons: creates the internal add-ons in table order, initialises them once
// the memory interface exists, lets the window server walk them and releases them at the end.
#pragma once

#include "AddOnTable.h"

#include <QDir>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

class IClientServices;
class IGenericEditorPluginInterface;
class IMemAPI;

// One registered add-on; owned by the registry.
struct TAddOnDescriptor {
    QUuid clsid;                                    // the class identifier the add-on's editors are opened by
    std::unique_ptr<QObject> owned;                 // empty for internal add-ons
    IGenericEditorPluginInterface* addOn = nullptr; // one reference held by the descriptor
    QDir folder{QString()};                         // internal add-ons: "."
    QString name;
    AddOnRole role = AddOnRole::kEditor;
};

class AddOnArchiver : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<IGenericEditorPluginInterface*()>;

    explicit AddOnArchiver(QObject* parent = nullptr);
    ~AddOnArchiver() override;

    // An add-on's own class in place of its table-driven stand-in; each editor subsystem
    // registers its add-ons before the component is created. Null removes the registration.
    static void registerInternalAddOn(const QString& name, Factory factory);

    // Fills an empty list with the internal add-ons; true.
    bool enumerate();
    // Creates the internal add-ons in table order; true. Makes no check for duplicates.
    bool enumInternalAddOn();
    // Appends an add-on whose reference the registry takes over (tests inject their own).
    TAddOnDescriptor* appendAddOn(IGenericEditorPluginInterface* addOn, const QUuid& clsid,
                                  const QString& name = QString(), AddOnRole role = AddOnRole::kEditor);

    // GP_initialize on every add-on, once; false when either pointer is null.
    bool initializeAddOnModules(IMemAPI* memAPI, IClientServices* services);
    bool initialized() const { return m_initialized; }

    const QList<TAddOnDescriptor*>& modules() const { return m_modules; }
    // Releases every add-on and deletes every descriptor; true.
    bool removeAll();

private:
    QList<TAddOnDescriptor*> m_modules;
    bool m_initialized = false;
};
