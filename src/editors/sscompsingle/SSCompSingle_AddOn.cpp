/*
 * Describes the stereo editor to the add-on base class as a single effect kind, whose factory and
 * match functions come from the editor template wrapped around the form. Registration hands over a
 * lambda that builds a new add-on each time it runs.
 */
#include "SSCompSingle_AddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "AddOnEffect_IEditorExtensions.h"
#include "SSCompSingle.h"

namespace {
using SSCompSingle_AddOnEditor = AddOnEffect_IEditorExtensions<SSCompSingle>;
} // namespace

QUuid SSCompSingle_AddOn::classId() {
    // Computed on the first call and kept for later ones.
    static const QUuid id = NS_AddOnClassId::classIdOf("SSCompSingle_AddOn");
    return id;
}

SSCompSingle_AddOn::SSCompSingle_AddOn(IUnknown* outer)
    : AddOnEffectAddOn(Layout{classId(),
                              {Kind{"KNEE41S", 49, &make<SSCompSingle_AddOnEditor>,
                                    &matchOf<SSCompSingle_AddOnEditor>, nullptr}},
                              QString(),
                              false},
                       outer) {}

HRESULT SSCompSingle_AddOn::Init_SSCompSingle_AddOn() {
    return kS_OK;
}

void SSCompSingle_AddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("SSCompSingle_AddOn"), [] {
        auto* addOn = new SSCompSingle_AddOn;
        addOn->Init_SSCompSingle_AddOn();
        // The cast makes the interface pointer the lambda's return type, not the concrete class.
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
