// The equaliser graph's pixel mapping: curve points to pixels, handles at a frequency index and a
// gain to pixels, and a pointer back to a frequency index and a gain.
#pragma once

#include <QPoint>

class EqCurveGeometry {
public:
    static constexpr int kFirst = 0;           // frequency index of the left edge
    static constexpr int kLast = 254;          // frequency index of the right edge
    static constexpr int kGainMinimum = -2500; // 1/100 dB at the bottom edge
    static constexpr int kGainMaximum = 2500;  // 1/100 dB at the top edge
    static constexpr int kCurveSpan = 25600;   // curve units (1/512 dB) over the height: 50 dB
    static constexpr int kMaxPoints = 571;
    // What a pointer may set: 20 Hz to 20 kHz and +-18 dB.
    static constexpr int kPointerFirst = 8;
    static constexpr int kPointerLast = 248;
    static constexpr int kPointerGainLimit = 1800;

    EqCurveGeometry(int width, int height) : mWidth(width), mHeight(height) {}

    int points() const { return mWidth - 1; }
    // The curve is drawn, and the mouse used, only for 1 to 571 points.
    bool drawable() const { return points() >= 1 && points() <= kMaxPoints; }
    int zeroY() const { return mHeight / 2; }

    int curveY(int value) const;
    int FreqMemToXPos(int frequency) const;
    int gainToYPos(int gain) const;
    QPoint handle(int frequency, int gain) const { return {FreqMemToXPos(frequency), gainToYPos(gain)}; }
    int XPosToFreqMem(int x) const;
    int YPosToGain(int y) const;
    // What one pixel of pointer movement is worth: frequency index units along x, 1/100 dB up y.
    double frequencyPerPixel() const { return points() < 1 ? 0.0 : double(kLast - kFirst + 1) / points(); }
    double gainPerPixel() const {
        return mHeight < 2 ? 0.0 : double(kGainMaximum - kGainMinimum) / (mHeight - 1);
    }

private:
    int mWidth;
    int mHeight;
};
