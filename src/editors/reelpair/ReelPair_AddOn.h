// The add-on of the REELPAIR editor: files it for every Effect Editor window under the type's
// list position and makes it, unit number and locked title included.
#pragma once

#include "AddOnEffectAddOn.h"

class ReelPair_AddOn final : public AddOnEffectAddOn {
public:
    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit ReelPair_AddOn(IUnknown* outer = nullptr);

    HRESULT Init_ReelPair_AddOn();
};
