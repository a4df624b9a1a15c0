// The add-on of the HALO-7 hall, room and plate editors: files them for every Effect Editor window
// under the types' list positions (sub-ids 1-9, 10-18, 19-27) and makes them, unit number and
// locked title included; it makes none without an extended memory interface.
#pragma once

#include "AddOnEffectAddOn.h"

class REVERB_AddOn final : public AddOnEffectAddOn {
public:
    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit REVERB_AddOn(IUnknown* outer = nullptr);

    HRESULT Init_REVERB_AddOn();
};
