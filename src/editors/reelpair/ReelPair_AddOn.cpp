#include "ReelPair_AddOn.h"

#include "AddOnArchiver.h"
#include "AddOnClassId.h"
#include "AddOnEffectPlaceholder.h"
#include "AddOnEffect_IEditorExtensions.h"

namespace {
using ReelPair_AddOnEditor = AddOnEffect_IEditorExtensions<AddOnEffectPlaceholder<1>>;
} // namespace

QUuid ReelPair_AddOn::classId() {
    static const QUuid id = NS_AddOnClassId::classIdOf("ReelPair_AddOn");
    return id;
}

ReelPair_AddOn::ReelPair_AddOn(IUnknown* outer)
    : AddOnEffectAddOn(
          Layout{classId(),
                 {Kind{"REELPAIR", 53, &make<ReelPair_AddOnEditor>, &matchOf<ReelPair_AddOnEditor>, nullptr}},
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
