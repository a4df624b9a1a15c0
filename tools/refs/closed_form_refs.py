#!/usr/bin/python3
"""Reference values of the graph filters from closed forms, for tests/graphs/maths/FilterTest.cpp and
CveqTest.cpp. Not run by CI; run by hand (python3-scipy) to re-derive the stored values.

Each design is evaluated as its analogue prototype at s = j tan(pi fe / fs) / K, K = tan(pi f / fs), which
is what the bilinear transform gives at fe.
"""

import numpy as np
from scipy import signal


def warp(f, fs):
    return np.tan(np.pi * f / fs)


def analog_db(num, den, f, fs, fe):
    w = warp(fe, fs) / warp(f, fs)
    _, h = signal.freqs(num, den, worN=[w])
    return 20 * np.log10(abs(h[0]))


def row(name, values):
    print(f"{name}: " + " / ".join(f"{v:.6f}" for v in values))


V6 = 10 ** (6 / 20)
row("setCoefPDFPQ(1000, 48000, +6, Q 1) at 1000/500/2000",
    [analog_db([1, V6, 1], [1, 1, 1], 1000, 48000, fe) for fe in (1000, 500, 2000)])
row("setCoefLOWS_B(1000, +6, 48000) at 0.001/100/1000/23999",
    [analog_db([V6, V6], [V6, 1], 1000, 48000, fe) for fe in (0.001, 100, 1000, 23999)])
V12 = 10 ** (12 / 20)
row("setCoefLOWS_2B(1000, +12, 48000) at 100/1000/10000",
    [analog_db([1, np.sqrt(2), 1], [1, np.sqrt(2 / V12), 1 / V12], 1000, 48000, fe) for fe in (100, 1000, 10000)])
b, a = signal.butter(2, 1, btype="highpass", analog=True)
row("setCoefHPF(2, 100, 48000) at 50/100", [analog_db(b, a, 100, 48000, fe) for fe in (50, 100)])
b, a = signal.butter(4, 1, analog=True)
row("setCoefLPF(4, 1000, 48000) at 2000", [analog_db(b, a, 1000, 48000, 2000)])


def one_pole_db(b0, b1, f1, fe, fs):
    z = np.exp(-2j * np.pi * fe / fs)
    return 20 * np.log10(abs((b0 + b1 * z) / (1 - f1 * z)))


p = np.exp(-2 * np.pi * 20 / 44100)
g = 1 - (1 - p) / 2
row("setDcfHPF(20, 44100) at 20", [one_pole_db(g, -g, g, 20, 44100)])
p = np.exp(-2 * np.pi * 8000 / 44100)
row("setDcfLPF(8000, 44100) at 22000", [one_pole_db(1 - p, 0, p, 22000, 44100)])


def peq_boost_db(f, fs, q, gain, fe):
    # 1 + c BP with BP = (s/Q)/(s^2 + s/Q + 1): the peaking band (s^2 + (1 + c) s/Q + 1)/(s^2 + s/Q + 1)
    v = 10 ** (abs(gain) / 20)
    return analog_db([1, v / q, 1], [1, 1 / q, 1], f, fs, fe)


def narrowed(f, fs, q):
    h, gg, k, above = (-4.817e-5, -0.0301, 1.25513, 2000) if fs < 48000 else (-4.103e-5, -0.02143, 1.25686, 2000)
    if f > above:
        e = gg * np.log2(q) + k + h * f
        if e <= 1:
            q = max(q * e, 0.1)
    return q


row("setCoefBPF_C(1000, 44100, Q 1, 12) at 1000/2000",
    [peq_boost_db(1000, 44100, narrowed(1000, 44100, 1), 12, fe) for fe in (1000, 2000)])
row("setCoefBPF_C(10000, 44100, Q 2, 6) at 10000/8000",
    [peq_boost_db(10000, 44100, narrowed(10000, 44100, 2), 6, fe) for fe in (10000, 8000)])

# The vintage equaliser's low shelf (type 2, 100 Hz, +6 dB) has its corner 10x up on the pre-warped axis; the
# high shelf at 3200 Hz and 0 dB is flat.
fs = 44100
corner = fs / np.pi * np.arctan(10 * np.tan(np.pi * 100 / fs))
row("CVEQ low shelf +6 at 20/100/1000/10000",
    [analog_db([V6, V6], [V6, 1], corner, fs, fe) for fe in (20, 100, 1000, 10000)])
