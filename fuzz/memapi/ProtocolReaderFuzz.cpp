// The console reader on its own: any bytes from the port must be taken or dropped whole, without
// reading outside the message; meter data is spread as the meter observer spreads it. The first input byte
// picks the state (online, fast sync on, the element layout answered, whether the message starts with its
// F0); the rest is the message. With fast sync on, bulk blocks are decoded and unpacked as received.
#include "ConsoleReader.h"
#include "IBlockCodec.h"
#include "KCodec.h"
#include "KICodec.h"
#include "MeterLayout.h"
#include "TResponseHandler.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

// The block codec over the component's codec, as the synchronisation gets it.
class FuzzCodec : public IBlockCodec {
public:
    FuzzCodec() : mCodec(Default_Codec_Factory(nullptr)) {}
    ~FuzzCodec() override { mCodec->Release(); }
    unsigned maxPackedLength(unsigned length) override {
        unsigned out = 0;
        mCodec->cd_maxOutLen(length, out);
        return out;
    }
    std::int32_t pack(const std::uint8_t* s, unsigned n, std::uint8_t* d, unsigned& out) override {
        return mCodec->cd_pack(s, n, d, out);
    }
    std::int32_t unpack(const std::uint8_t* s, unsigned n, std::uint8_t* d, unsigned& length) override {
        return mCodec->cd_unpack(s, n, d, length);
    }

private:
    KICodec* mCodec;
};

// A memory of a few elements whose answers come from the selector; it checks what the reader
// hands over against what it said.
class FuzzTarget : public ConsoleReader::Target {
public:
    quint8 deviceNumber() override { return device; }
    quint32 online() override { return onlineWord; }
    void lock() override { ++locks; }
    void unlock() override { --locks; }
    void consolePresent() override {}
    int numElements() override { return 8; }
    int numParams(int) override { return 40; }
    int numChannels(int element) override { return element * 9; }
    int elementChannels(int element) override { return element * 9 + (element & 1) * 4; }
    bool takesParamChange(int, int param) override { return param != 3; }
    void storeParamChange(int element, int param, int firstChannel, int count,
                          const quint8* values) override {
        if (element < 1 || element >= numElements() || param >= numParams(element) ||
            firstChannel + count > elementChannels(element) || !values)
            __builtin_trap();
        for (int i = 0; i < count * 5; ++i)
            sink ^= values[i];
    }
    // A bulk block (from its low count byte) while fast sync is on: its payload goes through the
    // reception's decoding and unpacking, as an image being received.
    void answer(const quint8* bytes, int length) override {
        touch(bytes, length);
        if (!codecActive || length < 9 || bytes[1] != 0x27)
            return;
        static FuzzCodec codec;
        const std::int32_t code = TBulkRcvResponseHandler::unpackFastSyncBlock(
            &codec, bytes + 7, static_cast<std::size_t>(length - 9), image);
        if (code == 0 && static_cast<std::size_t>(image.size()) > NS_BlockLimits::kMaxImage)
            __builtin_trap();
    }
    void answer(int, int, int) override {}
    void namedFunction(const quint8* bytes, int length) override { touch(bytes, length); }
    // What the meter observer does with meter data: spread it over the slots, never past the message.
    void meter(const quint8* message) override {
        int length = 0;
        while (message[length] < 0x80)
            ++length;
        MeterLayout::spreadData(message, length + 1, [this](int slot, quint8 value) {
            if (slot < 0 || slot >= MeterLayout::kSlots || value >= 0x80)
                __builtin_trap();
            sink ^= value;
        });
    }
    // The time display reads four bytes.
    void timeCode(const quint8* data) override {
        for (int i = 0; i < 4; ++i)
            if (data[i] >= 0x80)
                __builtin_trap();
        sink ^= static_cast<quint8>(MeterLayout::timeCodeText(data, 4).size());
    }
    bool softwareVersion(quint8 unit, const QString& text) override { return unit < 2 && text.size() <= 8; }
    void memoryVersion(quint32 version) override { sink ^= static_cast<quint8>(version); }

    quint8 device = 0;
    quint32 onlineWord = 3;
    // kCodecActive as the memory holds it.
    bool codecActive = false;
    QByteArray image;
    int locks = 0;
    quint8 sink = 0;

private:
    void touch(const quint8* bytes, int length) {
        for (int i = 0; i < length; ++i)
            sink ^= bytes[i];
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    FuzzTarget target;
    const std::uint8_t selector = data[0];
    target.device = selector & 0x07;
    target.onlineWord = (selector & 0x40) ? 2 : 3;
    target.codecActive = (selector & 0x20) != 0;
    ConsoleReader reader(target);
    // Both forms: with the leading F0 and without it.
    reader.read(data + 1, static_cast<int>(size - 1), (selector & 0x80) != 0, false);
    if (target.locks != 0)
        __builtin_trap();
    return 0;
}
