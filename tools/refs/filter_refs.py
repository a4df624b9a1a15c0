#!/usr/bin/python3
"""Reference responses of the graph filters' higher-order designs, for tests/graphs/maths/FilterDesignTest.cpp.

A bilinear design's response at fe equals its analogue prototype evaluated at the pre-warped frequency
tan(pi fe / fs): this evaluates scipy.signal's analogue designs there, independently of the C++ code.
Not run by CI; run by hand (python3-scipy) and paste the printed rows into the test.
"""

import numpy as np
from scipy import signal

FS = 48000.0


def warp(f):
    return np.tan(np.pi * f / FS)


def response_db(b, a, fe):
    _, h = signal.freqs(b, a, worN=[warp(fe)])
    return 20 * np.log10(abs(h[0]))


CASES = []
# (name, order, f or (fl, fh), figure (ripple or s), list of evaluation frequencies)
for kind in ("LPFChev", "HPFChev"):
    CASES.append((kind, 4, 1000.0, 1.0, [200, 1000, 3000]))
    CASES.append((kind, 5, 2000.0, 0.5, [500, 2000, 6000]))
for kind in ("LPFIChev", "HPFIChev"):
    CASES.append((kind, 4, 1000.0, 360.0, [200, 900, 3000]))   # stop band 60 dB down
    CASES.append((kind, 3, 2000.0, 560.0, [500, 1800, 6000]))  # 40 dB
for kind in ("BPF", "BEF", "BPFChev", "BEFChev", "BPFIChev", "BEFIChev"):
    figure = 1.0 if kind.endswith("Chev") and not kind.endswith("IChev") else 560.0
    CASES.append((kind, 3, (500.0, 2000.0), figure, [100, 700, 900, 5000]))
    CASES.append((kind, 2, (2000.0, 4000.0), figure, [1000, 2500, 3000, 9000]))


def design(kind, order, f, fig):
    btype = {"LPF": "lowpass", "HPF": "highpass", "BPF": "bandpass", "BEF": "bandstop"}[kind[:3]]
    wn = [warp(f[0]), warp(f[1])] if isinstance(f, tuple) else warp(f)
    if kind.endswith("IChev"):
        return signal.cheby2(order, 96 - fig / 10, wn, btype=btype, analog=True)
    if kind.endswith("Chev"):
        return signal.cheby1(order, fig, wn, btype=btype, analog=True)
    return signal.butter(order, wn, btype=btype, analog=True)


for kind, order, f, fig, fes in CASES:
    b, a = design(kind, order, f, fig)
    fl, fh = f if isinstance(f, tuple) else (f, 0.0)
    for fe in fes:
        print(f'    {{"{kind}", {order}, {fl:.1f}, {fh:.1f}, {fig:.1f}, {fe:.1f}, {response_db(b, a, fe):.9f}}},')
