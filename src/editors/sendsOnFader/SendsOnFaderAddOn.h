// The add-on of the Sends On Fader window: one editor, a single window that stays on top unless
// the last window was taken off the top.
#pragma once

#include "CAddOnBase.h"

#include <QUuid>

class SendsOnFaderAddOn final : public CAddOnBase {
public:
    static QUuid classId();
    // Puts the add-on's own class in place of its stand-in in the registry of internal add-ons.
    static void registerInternal();

    explicit SendsOnFaderAddOn(IUnknown* outer = nullptr);

    HRESULT Init_SendsOnFaderAddOn();

    // Keeps both and puts the window on top again; 0.
    HRESULT GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) override;
    int GP_editorCount(int* result) override;
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    QWidget* GP_create(int subId, int* result) override;

    // Whether the next window stays on top: the state of the last window when it went.
    bool staysOnTop() const { return m_staysOnTop; }
    void setStaysOnTop(bool on) { m_staysOnTop = on; }

private:
    bool m_staysOnTop = true;
};

