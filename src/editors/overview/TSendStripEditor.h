// The input strip windows (CH and ST IN): their send columns show the mix or the matrix sends, the
// window's caption names the bus while the faders serve sends, and the mix send cells of FIXED
// buses are marked.
//
// T needs, beside what TStripWindow asks: setSendState(int) and a CompositeAux send column.
#pragma once

#include "CCompositeAux.h"
#include "CPopup.h"
#include "StripSendsOnFader.h"
#include "TStripEditor.h"

#include <cstdint>

template <class T> class TSendStripEditor : public TStripEditor<T> {
public:
    using TStripEditor<T>::TStripEditor;

    // 0 the mix sends, 1 the matrix sends.
    int sendState() const { return m_sendState; }

protected:
    // Switches every strip between its mix and its matrix sends; true when it shows the mixes now.
    bool toggleSendView() {
        m_sendState = (m_sendState + 1) % 2;
        for (T* strip : this->stripList())
            strip->setSendState(m_sendState);
        return m_sendState == 0;
    }
    // Marks the mix send cells of every strip, bit n for mix n + 1, while the strips show mix sends.
    void markFixedSends(std::uint16_t fixed) {
        if (!this->memapi() || m_sendState != 0)
            return;
        for (T* strip : this->stripList()) {
            CCompositeAux* column = strip->CompositeAux;
            // A column without send cells has nothing to mark.
            if (!column || column->numChildren() == 0)
                continue;
            for (int mix = 0; mix < NSStripSends::kMixes; ++mix)
                column->setFixed((fixed >> mix) & 1u, mix, 1);
        }
    }
    // A 32-channel console offers no input channels 33 to 48 as a source.
    static void offerConsoleChannels(bool on48Channels, CPopup* popup) {
        if (!on48Channels)
            popup->removeMenuRange(kFirst48Entry, kLast48Entry);
    }

private:
    // Patch entries of the input channels the 32-channel console lacks.
    static constexpr int kFirst48Entry = 33;
    static constexpr int kLast48Entry = 48;

    int m_sendState = 0;
};
