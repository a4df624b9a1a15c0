/*
 * Supplies the add-on base with one layout of three editor kinds, each with its own maker and
 * matcher instantiated from the shared extension template over its form class.
 */
#include "REVERB_AddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "AddOnEffect_IEditorExtensions.h"
#include "ReverbEffects.h"

namespace {
using HallEditor = AddOnEffect_IEditorExtensions<reverbEffect>;
using RoomEditor = AddOnEffect_IEditorExtensions<reverbRoomEffect>;
using PlateEditor = AddOnEffect_IEditorExtensions<reverbPlateEffect>;
} // namespace

// The id is derived from the class name on the first call and kept, so the layout and outside
// callers get the same value.
QUuid REVERB_AddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("REVERB_AddOn");
    return id;
}

REVERB_AddOn::REVERB_AddOn(IUnknown* outer)
    : AddOnEffectAddOn(Layout{classId(),
                              {Kind{"HALO-7 HALL", 45, &make<HallEditor>, &matchOf<HallEditor>, nullptr},
                               Kind{"HALO-7 ROOM", 46, &make<RoomEditor>, &matchOf<RoomEditor>, nullptr},
                               Kind{"HALO-7 PLATE", 47, &make<PlateEditor>, &matchOf<PlateEditor>, nullptr}},
                              QStringLiteral("HALO-7 COMPOSITE - %1"),
                              true},
                       outer) {}

HRESULT REVERB_AddOn::Init_REVERB_AddOn() {
    return kS_OK;
}

void REVERB_AddOn::registerInternal() {
    // The factory captures nothing: each call makes a fresh add-on with no outer object, runs its
    // Init step and hands it out as the plug-in interface.
    AddOnArchiver::registerInternalAddOn(QStringLiteral("REVERB_AddOn"), [] {
        auto* addOn = new REVERB_AddOn;
        addOn->Init_REVERB_AddOn();
        return static_cast<IGenericEditorPluginInterface*>(addOn);
    });
}
