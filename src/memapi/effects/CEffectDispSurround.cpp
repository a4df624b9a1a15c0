// The position maths of the surround effect types ROOM ER, AUTO DOPPLER and FLD ROTATION.
#include "CEffectDisp.h"

#include "ComplexMultiply.h"
#include "FxVocabulary.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

// Clamps the index to the ends of the table, so a ratio of exactly 1 (index 128) reads the last
// entry if the table is shorter than that.
int angleAt(long index) {
    const fxdata::Table16& t = fxdata::kTable_angle;
    if (index < 0)
        index = 0;
    if (index >= t.size)
        index = t.size - 1;
    return t.values[index];
}

// While the link switch is on, DIV F and DIV R move together; switching it on copies DIV F to DIV R.
void divLink(int first, int offset, uint32_t* v) {
    // The words from first on hold DIV F, DIV R and the switch; an edit to any other offset leaves
    // the pair alone.
    if (first < 0 || offset < first || offset > first + 2)
        return;
    if (v[first + 2] != 1)
        return;
    if (offset == first + 1)
        v[first] = v[first + 1];
    else
        v[first + 1] = v[first];
}

using cd = std::complex<double>;

// The logarithm of zero is undefined, so zero returns early. Other inputs give the root whose
// argument lies within 60 degrees of zero, so a conjugate pair of inputs yields conjugate roots.
cd principalCubeRoot(cd z) {
    if (z == cd(0, 0))
        return z;
    return std::exp(std::log(z) / 3.0);
}

} // namespace

// Gives the reach either side of the centre 63 along one axis. Up to aspect 29 left-right is full
// at 63 while the other axis grows from 10 at aspect 0 to 57; from 30 the roles swap and
// left-right shrinks from 63 to 10 at aspect 60.
int CEffectDisp::ErxExtent(int aspect, bool leftRight) {
    const uint32_t a = static_cast<uint32_t>(std::min(std::max(aspect, 0), 60));
    if (a <= 29) {
        if (leftRight)
            return 63;
        // For aspect 0 the shifts leave 65546; the mask drops the 65536 that comes from the large
        // addend and leaves 10.
        const uint32_t s = (10240u / (40u - a)) * 280u + 268406721u;
        return static_cast<int>((((s >> 11) + 1) >> 1) & 0xFFFF);
    }
    if (!leftRight)
        return 63;
    const uint32_t s = (10240u / (a - 20u)) * 4480u - 459760u;
    return static_cast<int>(((s & 0xFFFF8000u) + 0x8000u) >> 16);
}

// Measures degrees from the positive b axis towards positive a: (0, 5) gives 0, (0, -5) gives 180,
// and so do two zeros. Each branch divides the smaller magnitude by the larger, which keeps the
// table index within 0 to 128.
int CEffectDisp::issp_Atan2(int a, int b) {
    if (a == 0)
        return b < 1 ? 180 : 0;
    if (b >= 0) {
        if (a > 0)
            return a < b ? angleAt(128L * a / b) : 90 - angleAt(128L * b / a);
        return -a < b ? 360 - angleAt(128L * -a / b) : 270 + angleAt(128L * b / -a);
    }
    if (a > 0)
        return a < -b ? 180 - angleAt(128L * a / -b) : 90 + angleAt(128L * -b / a);
    return a < b ? 270 - angleAt(128L * -b / -a) : 180 + angleAt(128L * -a / -b);
}

int CEffectDisp::UpdateErxDispPrmData(int, int offset, FX_PRM* buffer, int) {
    uint32_t* v = buffer->values;
    if (offset >= 20 && offset <= 22) {
        // Word 21 may not exceed word 22. If it does, both take word 22, or word 21 when word 22
        // is 0; word 20 is then raised to at least word 22. Words 5, 9, 7 become 7, 7, 7.
        const uint32_t key1 = v[21] & 0xFFFF, key2 = v[22] & 0xFFFF;
        if (key2 < key1) {
            const uint32_t k = key2 == 0 ? key1 : key2;
            v[21] = v[22] = k;
        }
        if ((v[20] & 0xFFFF) < (v[22] & 0xFFFF))
            v[20] = v[22] & 0xFFFF;
    } else if (offset == 0 || offset == 1 || offset == 4 || offset == 5 || offset == 9 || offset == 12 ||
               offset == 13) {
        const int lr = ErxExtent(static_cast<int>(v[9]), true), fr = ErxExtent(static_cast<int>(v[9]), false);
        // Capping the unsigned word at 1000 before the cast sends a wrapped negative to the upper
        // bound instead of the lower one.
        const auto clampTo = [](uint32_t x, int extent) {
            return std::min(std::max(static_cast<int>(std::min<uint32_t>(x, 1000)), 63 - extent),
                            63 + extent);
        };
        // The clamped values serve the angle only; the position words in the buffer keep what they
        // held.
        const int sx = clampTo(v[0], lr), sy = clampTo(v[1], fr), lx = clampTo(v[4], lr),
                  ly = clampTo(v[5], fr);
        // 630 is 270 plus a full turn, so the remainder stays non-negative for angles up to 360. A
        // second point directly to the right gives angle 0 and stores 270. Coinciding points have
        // no direction, so word 2 keeps its value.
        if (v[12] == 2 && (sx != lx || sy != ly))
            v[2] = static_cast<uint32_t>((630 - issp_Atan2(ly - sy, lx - sx)) % 360);
        if (v[13] == 2)
            v[6] = static_cast<uint32_t>((630 - issp_Atan2(sy - ly, sx - lx)) % 360);
    }
    divLink(24, offset, v);
    return fxresult::kOk;
}

int CEffectDisp::UpdateFrotDispPrmData(int, int offset, FX_PRM* buffer, int) {
    uint32_t* v = buffer->values;
    if (offset == 0 || offset == 1) {
        const fxdata::Table16& steps = fxdata::kTable_rotation_step;
        const int step =
            v[1] < static_cast<uint32_t>(steps.size) ? steps.values[v[1]] : steps.values[steps.size - 1];
        // Adding half a step before cutting down to a multiple rounds to the nearest step, and the
        // remainder wraps the top round to 0. With a step of 45, 350 becomes 372, then 12, then 0.
        // The step must not be 0.
        const int b =
            static_cast<int>((static_cast<uint32_t>(step / 2) + std::min<uint32_t>(v[0], 359)) % 360);
        v[0] = static_cast<uint32_t>(b - b % step);
    }
    divLink(26, offset, v);
    return fxresult::kOk;
}

int CEffectDisp::UpdateAdopDispPrmData(int, int offset, FX_PRM* buffer, int) {
    if (offset >= 16 && offset <= 21)
        issp_setAdopTime(offset, buffer);
    if (offset == 0 || (offset >= 4 && offset <= 7) || (offset >= 18 && offset <= 21))
        issp_setAdopPos(buffer);
    divLink(12, offset, buffer->values);
    return fxresult::kOk;
}

// Three times are each packed as 13 high bits and 14 low bits over two words. Editing the first
// resets the other two to it; otherwise the second is held within 720000 either side of it and the
// third from 0 to 71999 after it.
void CEffectDisp::issp_setAdopTime(int offset, FX_PRM* buffer) {
    uint32_t* v = buffer->values;
    const auto time = [&](int first) { return ((v[first] & 0x1FFF) << 14) | (v[first + 1] & 0x3FFF); };
    const auto store = [&](int first, uint32_t t, uint32_t keep) {
        v[first] = ((t >> 14) & 0x1FFF) | keep;
        v[first + 1] = t & 0x3FFF;
    };
    const int64_t t0 = std::min<uint32_t>(time(16), 51119999u);
    // Bit 0x2000 of word 16 is not part of the time, so it is carried over the rewrite.
    store(16, static_cast<uint32_t>(t0), v[16] & 0x2000);
    // Signed 64-bit values let the lower limit go below zero: a first time of 100000 gives
    // -620000, which the later clamp lifts to 0.
    int64_t t1 = time(18), t2 = time(20);
    if (offset == 16 || offset == 17)
        t1 = t2 = t0;
    t1 = std::min(std::max(t1, t0 - 720000), t0 + 720000);
    if (t1 >= 51840000)
        t1 = 51839999;
    t1 = std::max<int64_t>(t1, 0);
    t2 = std::min(std::max(t2, t0), t0 + 71999);
    t2 = std::min<int64_t>(t2, 51191999);
    store(18, static_cast<uint32_t>(t1), 0);
    store(20, static_cast<uint32_t>(t2), 0);
}

// Iterates on the magnitude from a start at or above the root, so the estimate falls until
// rounding stops it, and then restores the sign. The negated comparison also ends the loop on NaN.
double CEffectDisp::issp_cuberoot(double x) {
    if (x == 0 || !std::isfinite(x))
        return x == 0 ? 0 : x;
    const double a = std::fabs(x);
    double e = std::max(a, 1.0);
    for (int guard = 0; guard < 2000; ++guard) {
        const double f = e + (a - e * e * e) / (a / e + 2 * e * e);
        if (!(f < e))
            break;
        e = f;
    }
    return x < 0 ? -e : e;
}

// Refines the result with one Newton step; zero returns first because the step divides by the root
// squared.
double CEffectDisp::issp_lcuberoot(double x) {
    if (x == 0)
        return 0;
    const double c = issp_cuberoot(x);
    return (2 * c + x / (c * c)) / 3;
}

// Finds the point nearest the origin on a parabola whose apex is at words 4 and 5 less 3200 and
// whose rotation comes from word 6. The result goes to words 26 and 27 with an offset of 6400, so
// an apex at 3200, 3200 stores 6400, 6400.
void CEffectDisp::issp_setAdopPos(FX_PRM* buffer) {
    uint32_t* v = buffer->values;
    const double x0 = static_cast<double>(static_cast<int32_t>(v[4])) - 3200;
    const double y0 = static_cast<double>(static_cast<int32_t>(v[5])) - 3200;
    const double theta = (180.0 - static_cast<double>(v[6])) / 180.0 * 3.14159265358979;
    const double c = std::cos(theta), s = std::sin(theta);
    // Curve 64 is a straight line, and values equally far either side bend equally in opposite
    // directions: 128 gives 0.0025 and 0 gives -0.0025.
    const int curve = static_cast<int>(v[7] & 0xFFFF);
    double b = 0;
    if (curve > 64)
        b = std::pow(2.0, (curve - 136) / 8.0) / 200;
    else if (curve < 64)
        b = -std::pow(2.0, (-curve - 8) / 8.0) / 200;
    // K and J are the origin in the path's own axes, along and across it. On a straight line the
    // nearest point is simply t = K.
    const double K = -(c * x0) - s * y0;
    const double J = s * x0 - c * y0;
    double t = K;
    if (b != 0) {
        // Setting the derivative of the squared distance to zero gives t³ + pt = q. The sign of D
        // tells one real root from three.
        const double p = (2 * b * y0 * c + 1 - 2 * b * x0 * s) / (2 * b * b);
        const double q = K / (2 * b * b);
        const double D = p * p * p / 27 + q * q / 4;
        const double h = q / 2;
        if (D >= 0) {
            t = issp_lcuberoot(h + std::sqrt(D)) - issp_lcuberoot(std::sqrt(D) - h);
        } else {
            const cd w1 = principalCubeRoot(cd(h, std::sqrt(-D)));
            const cd w2 = principalCubeRoot(cd(h, -std::sqrt(-D)));
            const cd omega(-0.5, 0.8660254037844386);
            const cd omega2 = complexMultiply(omega, omega);
            const cd sumR = w1 + w2;
            const cd sumI = complexMultiply(omega, w1) + complexMultiply(omega2, w2);
            const cd sumP = complexMultiply(omega2, w1) + complexMultiply(omega, w2);
            // Squared distance at a root, or -1 if the root is not real within rounding.
            const auto score = [&](const cd& sum) {
                if (std::fabs(sum.imag()) >= 1e-10)
                    return -1.0;
                const double tt = sum.real();
                const double a = b * tt * tt - J, d = tt - K;
                return a * a + d * d;
            };
            const double S = score(sumR), L = score(sumI), Q = score(sumP);
            const double R = sumR.real(), I = sumI.real(), P = sumP.real();
            if (S < 0 && L < 0 && Q < 0)
                return;
            // Distances less than 1.0 apart count as equal; when the first root ties with just one
            // other for nearest, the smaller t wins.
            if (S >= 0 && S + 1.0 <= L && S + 1.0 <= Q)
                t = R;
            else if (std::fabs(L - S) >= 1.0)
                t = (std::fabs(Q - S) < 1.0 && L > S) ? std::min(R, P) : (L < Q ? I : P);
            else
                t = (S < Q && std::fabs(Q - S) >= 1.0) ? std::min(R, I) : (L < Q ? I : P);
        }
    }
    const double u = b * t * t;
    const float x = static_cast<float>(c * t - s * u + x0 + 6400);
    const float y = static_cast<float>(c * u + s * t + y0 + 6400);
    // Words from a damaged file can put the path out of any range: the positions then stay.
    const auto fits = [](float f) { return std::isfinite(f) && f > -2147483648.0f && f < 2147483648.0f; };
    if (!fits(x) || !fits(y))
        return;
    v[26] = static_cast<uint32_t>(static_cast<int32_t>(x)) & 0xFFFF;
    v[27] = static_cast<uint32_t>(static_cast<int32_t>(y)) & 0xFFFF;
}
