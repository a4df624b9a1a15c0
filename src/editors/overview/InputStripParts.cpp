/*
 * Holds the steps that input strips share, as free functions that work on the strip or widgets
 * handed in and keep no state of their own. A strip registers its sections as layers, subscribes
 * its look to the switches it depends on, and binds its send column and selected-channel link
 * through the memory interface.
 */
#include "InputStripParts.h"

#include "CCompositeAux.h"
#include "CLayerData.h"
#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "PixmapUtilities.h"
#include "StripWidgetKit.h"
#include "Ui_CLayerChannel.h"

namespace NSInputStrip {

void appendLayers(CLayerData& layers, const Sections& s) {
    layers.appendUILayer(s.source, true, "Patch");
    layers.appendUILayer(s.headAmp, true, "HA");
    layers.appendUILayer(s.highPass, true, "HPF");
    layers.appendUILayer(s.insert, true, "Insert/D.Out");
    layers.appendUILayer(s.equaliser, true, "EQ");
    layers.appendUILayer(s.gate, true, "Dynamics 1");
    layers.appendUILayer(s.compressor, true, "Dynamics 2");
    // The four groups all name the same column widget, so one widget stands behind four layers.
    // With seven sections before them, and pan and fader after, a strip gets thirteen layers.
    for (const char* group : {"Send 1-4", "Send 5-8", "Send 9-12", "Send 13-16"})
        layers.appendUILayer(s.sends, true, group);
    layers.appendUILayer(s.pan, true, s.panName);
    layers.appendUILayer(s.fader, false, nullptr);
}

void followSendsLook(QObject* strip, const char* channel) {
    const QString prefix = QString::fromLatin1(channel);
    auto notify = [strip](const QString& address) {
        auto* notifier = new CSimpleNotifier(strip);
        notifier->setNamedAddress(address);
        QObject::connect(notifier, SIGNAL(valueChanged(int)), strip, SLOT(updateOnOffButtonPixmap()));
    };
    notify(prefix + QStringLiteral("kInputOn/kChannelOn"));
    // With the prefix "FE" and n = 1 the address reads "FEkInputToMix/kMix1On".
    for (int n = 1; n <= NSLayerChannel::kMixSends; ++n)
        notify(prefix + QStringLiteral("kInputToMix/kMix%1On").arg(n));
    for (int n = 1; n <= NSLayerChannel::kMatrixSends; ++n)
        notify(prefix + QStringLiteral("kInputToMatrix/kMatrix%1On").arg(n));
    // These keys take "00" in place of the channel prefix, so every strip listens to the same four
    // addresses.
    for (const char* key :
         {"kKeySelectFaderFlip", "kKeySelectFaderFlipSel", "kKeySelectEncMix", "kKeySelectEncMatrix"})
        notify(QStringLiteral("00kBackupKeySelect/") + QLatin1String(key));
}

void showSends(CCompositeAux* column, bool matrix, const QString& mixImage, const QString& matrixImage,
               IMemAPI* memAPI, int channel) {
    if (!column)
        return;
    if (matrix) {
        column->setNumChildren(NSLayerChannel::kMatrixSends);
        column->setNamedAddress(QStringLiteral("FEkInputToMatrix/kMatrix%1Level"));
        column->setPixmap(NS_Utilities::loadPixmap(matrixImage));
    } else {
        column->setNumChildren(NSLayerChannel::kMixSends);
        column->setNamedAddress(QStringLiteral("FEkInputToMix/kMix%1Level"));
        column->setPixmap(NS_Utilities::loadPixmap(mixImage));
    }
    // Binding comes last, after the child count and address are set. Without a memory interface
    // the column still changes its look and address, but stays unbound.
    if (memAPI)
        memAPI->MAPI_assignServer(column, short(channel));
}

void connectSelectedChannel(QObject* strip, IMemAPI& memAPI, int channel, QWidget* const (&targets)[4],
                            QWidget* curve) {
    // The leading 2 and 1 are the codes that Qt's SIGNAL and SLOT macros put before a signature;
    // without them the strings would not name a signal and a slot.
    memAPI.MAPI_signalSlot("2selChLinkChanged()", strip, "1handle_selChLinkChanged()", true);
    for (QWidget* target : targets)
        NSStripWidgetKit::openSelectedChannelOnDoubleClick(target, memAPI, channel);
    NSStripWidgetKit::ignoreMouse(curve);
}

} // namespace NSInputStrip
