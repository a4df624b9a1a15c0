// The add-on of the flex 15 graphic equaliser editors: the windows and the side link dialog.
#pragma once

#include "GEQAddOnBase.h"

class Flex15GEQAddOn final : public GEQAddOnBase {
public:
    static QUuid classId();
    static void registerInternal();

    explicit Flex15GEQAddOn(IUnknown* outer = nullptr);

    HRESULT Init_Flex15GEQAddOn();
    QUuid addOnClassId() const override { return classId(); }

protected:
    GEQWindowBase* createWindow(bool locked) override;
    QWidget* createLinking() override;
};
