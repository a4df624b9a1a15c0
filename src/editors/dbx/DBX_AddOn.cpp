/*
 * Describes the KNEE43 two-channel editor to the shared effect add-on base. The Layout holds one
 * Kind, whose maker and matcher are instantiated for the same editor type, DBX wrapped in the
 * generic extension class, so that widgets made here are also the ones matched.
 */
#include "DBX_AddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "AddOnEffect_IEditorExtensions.h"
#include "DBX.h"

namespace {
using DBX_AddOnEditor = AddOnEffect_IEditorExtensions<DBX>;
} // namespace

QUuid DBX_AddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("DBX_AddOn");
    return id;
}

DBX_AddOn::DBX_AddOn(IUnknown* outer)
    : AddOnEffectAddOn(
          Layout{classId(),
                 {Kind{"KNEE43", 50, &make<DBX_AddOnEditor>, &matchOf<DBX_AddOnEditor>, nullptr}},
                 QString(),
                 false},
          outer) {}

HRESULT DBX_AddOn::Init_DBX_AddOn() {
    return kS_OK;
}

void DBX_AddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("DBX_AddOn"), [] {
        auto* addOn = new DBX_AddOn;
        addOn->Init_DBX_AddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
