// The add-on of the 31-band graphic equaliser editors: the windows and the pair-link dialog.
#pragma once

#include "GEQAddOnBase.h"

class GEQAddOn final : public GEQAddOnBase {
public:
    static QUuid classId();
    static void registerInternal();

    explicit GEQAddOn(IUnknown* outer = nullptr);

    HRESULT Init_GEQAddOn();
    QUuid addOnClassId() const override { return classId(); }

protected:
    GEQWindowBase* createWindow(bool locked) override;
    QWidget* createLinking() override;
};
