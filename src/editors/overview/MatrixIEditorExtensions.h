// The MATRIX window: eight matrix strips bound to matrices 1 to 8, whose send columns all show the
// one source set chosen on any strip (mixes, a block of input channels or the stereo inputs). Its
// fold mask is its saved window state; the send state starts with the mixes on every opening.
#pragma once

#include "MatrixChannelStrip.h"
#include "TCacheServer.h"
#include "TStripEditor.h"

class MatrixIEditorExtensions : public TStripEditor<MatrixChannelStrip>, public TCacheServer {
    Q_OBJECT
public:
    static constexpr int kStrips = 8;

    MatrixIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                            Qt::WidgetAttribute attribute, int count, const QString& title, int firstChannel);
    ~MatrixIEditorExtensions() override;

    HRESULT EX_postInitialize(IMemAPI* memAPI) override;

    int sendState() const { return m_sendState; }

public slots:
    void handle_sendStateChanged(int state);

private:
    int m_sendState = 0;
};
