#include "TInputOutput_Editor.h"

#include "ClientIUnknown.h"
#include "IMemAPI.h"
#include "MPEvent.h"

#include <atomic>
#include <cstdlib>

namespace {

// Numbers of the events the component sends, across all its port objects.
std::atomic<std::uint64_t> s_outSequence{0};

constexpr std::uint32_t kSendMode = 1;

} // namespace

class TInputOutput_Editor::Filter : public ComObject<DW2Host::IMPEventFilter> {
public:
    explicit Filter(TInputOutput_Editor* owner)
        : ComObject(nullptr, DW2Host::IID_IMPEventFilter()), mOwner(owner) {}

    HRESULT MPOnEvents(DW2Host::IMPEventQueue* queue, const DW2Host::tagMPQSTATUS*) override {
        std::uint32_t count = 0;
        std::uint32_t more = 0;
        DW2Host::tagMPEVENT event;
        if (!queue || queue->MPQGetFirstEvent(&count, &event, &more, DW2Host::kMPEventSysEx) != kS_OK ||
            count != 1)
            return kS_OK;
        if (event.portId == mOwner->inputPort() && event.data && event.length > 0)
            mOwner->read(static_cast<int>(event.length), event.data, true, false);
        std::free(event.data);
        return kS_OK;
    }
    HRESULT MPGetSupportedTimeFormats(std::uint32_t*, std::uint32_t*, std::uint32_t*) override {
        return kS_OK;
    }
    HRESULT MPSetTimeFormat(std::uint32_t) override { return kS_OK; }

private:
    TInputOutput_Editor* mOwner;
};

TInputOutput_Editor::TInputOutput_Editor(DW2Host::ClientIUnknown* host, std::uint32_t outputPortId,
                                         std::uint32_t inputPortId)
    : mHost(host), mOutputPort(outputPortId), mInputPort(inputPortId), mFilter(new Filter(this)) {}

TInputOutput_Editor::~TInputOutput_Editor() {
    mFilter->Release();
}

DW2Host::IMPEventFilter* TInputOutput_Editor::eventFilter() {
    return mFilter;
}

bool TInputOutput_Editor::write(int length, const unsigned char* bytes) {
    if (mOutputPort.load() == 0 || !mMemAPI.load() || !bytes || length < 1)
        return false;
    if (bytes[0] != 0xF0)
        return true;
    if (!mHost)
        return true;
    DW2Host::tagMPEVENT event;
    event.kind = DW2Host::kMPEventSysEx;
    event.portId = mOutputPort.load();
    event.sequence = ++s_outSequence;
    event.stamp = 1;
    event.length = static_cast<std::uint32_t>(length - 1);
    event.data = const_cast<std::uint8_t*>(bytes + 1);
    return mHost->midiOutDispatch(event, kSendMode) == kS_OK;
}

void TInputOutput_Editor::read(int length, const unsigned char* bytes, bool first, bool second) {
    if (IMemAPI* memAPI = mMemAPI.load())
        memAPI->MAPI_readMIDIFromPort(static_cast<int>(mInputPort), bytes, length, first, second);
}
