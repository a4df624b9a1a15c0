// The ST IN window: four stereo input strips bound to every second channel from 0, the caption
// that names the bus while the faders serve sends, the window's mix or matrix send view, and the
// FIXED marks of the mix send cells, from the surround bus block and the bus types together. Its
// fold mask is its saved window state. Its strips keep their own images (no shared cache).
#pragma once

#include "CStin1_4.h"
#include "TSendStripEditor.h"

#include <cstdint>

class CSimpleNotifier;

class StereoIEditorExtensions : public TSendStripEditor<CStin1_4> {
    Q_OBJECT
public:
    static constexpr int kStrips = 4;
    static constexpr int kChannelStep = 2;

    StereoIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                            Qt::WidgetAttribute attribute, int count, const QString& title, int firstChannel);
    ~StereoIEditorExtensions() override;

    HRESULT EX_postInitialize(IMemAPI* memAPI) override;

    // The mix sends marked FIXED, bit n for mix n + 1: the surround bus block of the surround mode
    // and group, and every pair whose first mix has the FIXED bus type. 0 without a memory interface.
    std::uint16_t fixedMixSends() const;

public slots:
    void handle_surrModeChange(int mode);
    void handle_surrBusAllocChange(int group);
    void handle_sendStateDispClicked();
    void handle_busTypeChanged(int v);
    void updateCaption();

private:
    // Marks the mix send cells of every strip while the strips show mix sends.
    void applyMarking();

    CSimpleNotifier* m_surrMode = nullptr;
    CSimpleNotifier* m_surrGroup = nullptr;
};
