// The ST/MONO window: the one stereo and mono strip bound to channel 0, its channel labels, and
// the caption that names the matrix whose sends the faders serve. Its fold mask is its saved
// window state.
#pragma once

#include "CMastStereo.h"
#include "TStripEditor.h"

class MasterStereoIEditorExtensions : public TStripEditor<CMastStereo> {
    Q_OBJECT
public:
    static constexpr int kStrips = 1;
    // Strip k is bound to channel 2 k.
    static constexpr int kChannelStep = 2;

    static QString title();

    MasterStereoIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                                  Qt::WidgetAttribute attribute);

    HRESULT EX_postInitialize(IMemAPI* memAPI) override;

public slots:
    void updateCaption();
};
