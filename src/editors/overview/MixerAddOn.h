// The add-on of the MIX window (sub-id 1): sixteen mix strips in one overview window.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class MixerAddOn final : public CAddOnBase {
public:
    static constexpr int kMenuOrder = 305;
    static constexpr int kControlNumber = 4;
    static constexpr int kStrips = 16;

    static QUuid classId();
    static void registerInternal();

    explicit MixerAddOn(IUnknown* outer = nullptr);

    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;
};
