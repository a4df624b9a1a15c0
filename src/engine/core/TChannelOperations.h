#pragma once
// The console's channel copy, paste, move and clear on the memory: five clipboards of up to 760
// values, filled and pasted through the range tables of each channel kind.

#include "GroupingTypes.h"
#include "TGrpMngr.h"

#include <cstdint>

class CElement;

class TChannelOperations {
public:
    static constexpr uint32_t kClipboardSize = 760;
    struct Clipboard {
        int32_t selector = -1; // -1: empty
        uint32_t count = 0;
        int32_t values[kClipboardSize] = {};
    };

    explicit TChannelOperations(TGrpMngr& groups) : mGroups(groups) {}

    int32_t channelCopy(TGrpMngr::TGroupSelector selector, uint16_t channel, TGrpMngr::EClipboardClass cls,
                        bool noCallback);
    int32_t channelPaste(TGrpMngr::TGroupSelector selector, uint16_t channel, int32_t count, uint32_t mask,
                         TGrpMngr::EClipboardClass cls, bool noFilter, bool noCallback);
    int32_t channelMove(TGrpMngr::TGroupSelector selector, uint16_t from, uint16_t to, uint32_t mask,
                        bool noCallback);
    int32_t channelClear(TGrpMngr::TGroupSelector selector, uint16_t channel, int32_t count, uint32_t mask,
                         bool noCallback);
    void channelResetClipboard(TGrpMngr::EClipboardClass cls);

    int32_t channelPrepareClipboard(TGrpMngr::TGroupSelector selector, uint16_t channel,
                                    TGrpMngr::EClipboardClass cls);
    int32_t channelPasteClipboard(TGrpMngr::TGroupSelector selector, uint16_t channel, int32_t count,
                                  uint32_t mask, TGrpMngr::EClipboardClass cls, bool noFilter);
    // Channels p .. p + width - 1 take the values of p + step .. for every p from `position` towards
    // `end` (not included).
    void performInternalMove(bool raw, uint32_t mask, int32_t position, int32_t width,
                             const TCopyRange* table, int32_t end, int32_t step);
    // Output patch sources that name a shifted input channel follow it.
    void repatchMovedChannels(uint32_t from, uint32_t to, int32_t step, bool pairMode, uint32_t mask);

    const Clipboard* clipboard(uint32_t cls) const {
        return cls < TGrpMngr::kNumClipboards ? &mClipboards[cls] : nullptr;
    }
    // The range table of a selector and class, or null.
    static const TCopyRange* rangeTable(uint32_t selector, uint32_t cls);
    static uint32_t channelCount(uint32_t selector);

private:
    CElement* Element(uint32_t index) const;
    void Write(CElement* e, uint32_t ch, uint32_t param, int32_t value, uint32_t mask, uint32_t cls);

    TGrpMngr& mGroups;
    Clipboard mClipboards[TGrpMngr::kNumClipboards];
};
