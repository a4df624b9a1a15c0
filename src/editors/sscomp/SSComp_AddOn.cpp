/*
 * Describes the two-channel editor to the add-on base class as a single effect kind, using the
 * editor template for its factory and match functions. Registration hands over a lambda that
 * builds a new add-on each time it runs.
 */
#include "SSComp_AddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "AddOnEffect_IEditorExtensions.h"
#include "SSComp.h"

namespace {
using SSComp_AddOnEditor = AddOnEffect_IEditorExtensions<SSComp>;
} // namespace

QUuid SSComp_AddOn::classId() {
    // Computed on the first call and kept for later ones.
    static const QUuid id = NS_AddOnClassId::classIdOf("SSComp_AddOn");
    return id;
}

SSComp_AddOn::SSComp_AddOn(IUnknown* outer)
    : AddOnEffectAddOn(
          Layout{classId(),
                 {Kind{"KNEE41", 48, &make<SSComp_AddOnEditor>, &matchOf<SSComp_AddOnEditor>, nullptr}},
                 QString(),
                 false},
          outer) {}

HRESULT SSComp_AddOn::Init_SSComp_AddOn() {
    return kS_OK;
}

void SSComp_AddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("SSComp_AddOn"), [] {
        auto* addOn = new SSComp_AddOn;
        addOn->Init_SSComp_AddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
