/*
 * Registers a factory for the add-on and gives the base class a layout with one kind, REELPAIR,
 * which carries the functions to make and match its editor and to react to a selected unit.
 */
#include "ReelPair_AddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "AddOnEffect_IEditorExtensions.h"
#include "ReelPair.h"

namespace {
using ReelPair_AddOnEditor = AddOnEffect_IEditorExtensions<ReelPair>;

// A selected sub-id brings the meter views in line with the sections.
void reelPairUnitSelected(AddOnEffectForm* form) {
    // A form of another class gives null and is left alone.
    if (auto* reelPair = dynamic_cast<ReelPair*>(form))
        reelPair->updateVUControls();
}
} // namespace

QUuid ReelPair_AddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("ReelPair_AddOn");
    return id;
}

// classId() is static, so it can be called here before the object exists.
ReelPair_AddOn::ReelPair_AddOn(IUnknown* outer)
    : AddOnEffectAddOn(Layout{classId(),
                              {Kind{"REELPAIR", 53, &make<ReelPair_AddOnEditor>,
                                    &matchOf<ReelPair_AddOnEditor>, &reelPairUnitSelected}},
                              QString(),
                              false},
                       outer) {}

HRESULT ReelPair_AddOn::Init_ReelPair_AddOn() {
    return kS_OK;
}

void ReelPair_AddOn::registerInternal() {
    AddOnArchiver::registerInternalAddOn(QStringLiteral("ReelPair_AddOn"), [] {
        auto* addOn = new ReelPair_AddOn;
        addOn->Init_ReelPair_AddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
