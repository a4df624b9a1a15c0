// The MIX window: sixteen mix strips bound to mixes 0 to 15, labelled with their bus type or
// surround channel, switched to balance while paired, with the output ports each mix feeds, and
// titled for sends on fader to a matrix. Its fold mask is its saved window state.
#pragma once

#include "MixerChannelStrip.h"
#include "TCacheServer.h"
#include "TStripEditor.h"

#include <QColor>

namespace NSMixWindow {

constexpr int kStrips = 16;
constexpr int kRelabelDelayMs = 50;
// Bus types as getMixBusType answers them.
enum BusType : int { kVariPreEq = 0, kVariPreFader = 1, kFixed = 2, kSurround = 3 };
const QColor kSurroundColour(255, 128, 0);
const QColor kTypeColour(255, 255, 255);

// The label of a surround position in a surround mode (1 3.1, 2 5.1, 3 6.1); empty for a position
// above 6 or another mode.
QString surroundText(int mode, int position);

} // namespace NSMixWindow

class MixerIEditorExtensions : public TStripEditor<MixerChannelStrip>, public TCacheServer {
    Q_OBJECT
public:
    MixerIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                           Qt::WidgetAttribute attribute, int count, const QString& title, int firstChannel);
    ~MixerIEditorExtensions() override;

    HRESULT EX_postInitialize(IMemAPI* memAPI) override;

    // The bus type of mix n (0 to 15), 3 for a member of the surround bus group; mode receives the
    // surround mode.
    int getMixBusType(quint8 n, int& mode) const;
    // Labels the strip with the surround channel of position in mode, in orange.
    void setSurroundText(MixerChannelStrip* strip, int mode, int position);

    // Relabellings done, and changes waiting for the next one.
    int relabels() const { return m_relabels; }
    int pendingSurroundChanges() const { return m_pendingChanges; }

public slots:
    void surrModeChanged(int);
    void handle_surrModeChanged();
    void mixPairs();
    void updateCaption();

private:
    // Labels every strip with its mix's type or surround position as the memory holds them now.
    void labelBusTypes();

    int m_pendingChanges = 0;
    int m_relabels = 0;
};
