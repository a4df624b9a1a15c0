/*
 * Presents the TONE9 form to the host as an add-on with one kind: the constructor passes the
 * layout to the base class, and registerInternal gives the archiver a function that creates an
 * add-on and runs its init step before handing it on.
 */
#include "TONE9_AddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "AddOnEffect_IEditorExtensions.h"
#include "TONE9.h"

namespace {
using TONE9_AddOnEditor = AddOnEffect_IEditorExtensions<TONE9>;
} // namespace

QUuid TONE9_AddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("TONE9_AddOn");
    return id;
}

TONE9_AddOn::TONE9_AddOn(IUnknown* outer)
    : AddOnEffectAddOn(
          Layout{classId(),
                 {Kind{"TONE9SHAPER", 52, &make<TONE9_AddOnEditor>, &matchOf<TONE9_AddOnEditor>, nullptr}},
                 QString(),
                 false},
          outer) {}

HRESULT TONE9_AddOn::Init_TONE9_AddOn() {
    return kS_OK;
}

void TONE9_AddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("TONE9_AddOn"), [] {
        auto* addOn = new TONE9_AddOn;
        addOn->Init_TONE9_AddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
