#pragma once

#include <cstddef>
#include <cstdint>

// The reverb time of a room one step below and one step above the reference size.
constexpr double kShorterPerStep = 0.965;
constexpr double kLongerPerStep = 1.035;

// Converters of the reverb graph between parameter values, display units, pixel positions and texts.
// Formatters write a zero-terminated text of at most size - 1 characters into the caller's buffer.
class ReverbUtils {
public:
    static constexpr int kFreqCount = 61;
    static constexpr int kTimeCount = 70;
    static constexpr int kHpfMin = 0, kHpfMax = 52;
    static constexpr int kLpfMin = 34, kLpfMax = 60;
    static constexpr int kLowFreqMin = 1, kLowFreqMax = 59;
    static constexpr int kInitDlyMax = 1250; // 0.1 ms

    static float freq(int index);       // clamped to the table
    static float reverbTime(int index); // seconds, clamped to the table
    // The reverb time in whole ms of a kind at a room size and time index.
    static int reverbTimeMs(int kind, int roomSize, int index);
    // The factor a room size puts on the reference reverb time of a kind (1 for an unknown kind).
    static double roomFactor(int kind, int roomSize);
    static int baseRoomSize(int kind); // 15 for an unknown kind
    static float GetActualReverbTime(int kind, int roomSize, int index);

    // Truncation toward zero to a signed 16-bit value; not a number gives 0.
    static std::int16_t toShort(double v);
    // Truncation toward zero to an int, limited to its range; not a number gives 0.
    static int toInt(double v);

    static int Float2Pos(double v, double lo, double hi, double p0, double p1);
    static double Pos2Float(double p, double lo, double hi, double p0, double p1);
    static int Log2Pos(double v, double lo, double hi, double p0, double p1);
    static double Pos2Log(double p, double lo, double hi, double p0, double p1);
    static float ConvYLIBtoDispLog(double v, double unused1, double unused2, int min, int max);
    static float ConvYLIBtoDisp_HPF(double v);
    static float ConvYLIBtoDisp_LPF(double v);
    static float ConvYLIBtoDisp_LowFreq(double v);
    static float ConvYLIBtoDisp_InitDly(double v);
    static int ConvDisptoYLIBExp(double lo, double v, double hi, int min, int max);
    static int ConvDisptoYLIB_InitDly(double ms);
    static int ConvDisptoYLIB_Freq(double f);
    static int ConvDisptoYLIB_HPF(double f);
    static int ConvDisptoYLIB_LPF(double f);
    static int ConvDisptoYLIB_LowFreq(double f);

    static void Float2RevTimeStr(double v, char* buf, std::size_t size);
    static void Float2InitDlyStr(double v, char* buf, std::size_t size);
    static void Float2HPFStr(double v, char* buf, std::size_t size);
    static void Float2LPFStr(double v, char* buf, std::size_t size);
    static void Float2LowFreqStr(double v, char* buf, std::size_t size);
    static void Float2MixStr(double v, char* buf, std::size_t size);
    static void Float2TypeStr(double v, char* buf, std::size_t size);
    static void Float2RatioStr(double v, char* buf, std::size_t size);
    static void Float2ApfStr(double v, char* buf, std::size_t size);
    static void Float2ApfDStr(double v, char* buf, std::size_t size);
    static void Float2StrShort(double v, char* buf, std::size_t size);

    static int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
};
