/*
 * Provides the DBXS page as an add-on with one kind of editor, and registers a factory that
 * constructs the add-on and then runs Init_DBXS_AddOn on it.
 */
#include "DBXS_AddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "AddOnEffect_IEditorExtensions.h"
#include "DBXS.h"

namespace {
using DBXS_AddOnEditor = AddOnEffect_IEditorExtensions<DBXS>;
} // namespace

QUuid DBXS_AddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("DBXS_AddOn");
    return id;
}

// make and matchOf must be given the same editor type, so that both refer to one page class.
DBXS_AddOn::DBXS_AddOn(IUnknown* outer)
    : AddOnEffectAddOn(
          Layout{classId(),
                 {Kind{"KNEE43S", 51, &make<DBXS_AddOnEditor>, &matchOf<DBXS_AddOnEditor>, nullptr}},
                 QString(),
                 false},
          outer) {}

HRESULT DBXS_AddOn::Init_DBXS_AddOn() {
    return kS_OK;
}

void DBXS_AddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("DBXS_AddOn"), [] {
        auto* addOn = new DBXS_AddOn;
        addOn->Init_DBXS_AddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
