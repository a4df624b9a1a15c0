#!/usr/bin/env python3
"""Test-only encoder of the -lh5- bit stream with the decoder's parameters (1,024-byte dictionary,
match lengths 3 to 255, NC 509, NT 19, NP 11). Writes the test vectors of the decoder's tests; never
part of the program.

usage: lh5_encode.py <output folder>
"""
import os
import random
import sys

DICSIZ = 1024
MAXMATCH = 255
THRESHOLD = 3
NC = 255 + MAXMATCH + 2 - THRESHOLD
NT, TBIT, NP, PBIT, CBIT = 19, 5, 11, 4, 9


class BitWriter:
    def __init__(self):
        self.bits = []

    def put(self, n, value):
        for i in range(n - 1, -1, -1):
            self.bits.append((value >> i) & 1)

    def data(self):
        bits = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))


def code_lengths(freq, limit=16):
    """Huffman code lengths no longer than limit; symbols with frequency 0 get 0."""
    import heapq
    freq = list(freq)
    while True:
        used = [i for i, f in enumerate(freq) if f > 0]
        lengths = [0] * len(freq)
        if len(used) < 2:
            return lengths, (used[0] if used else 0)
        heap = [(freq[i], i, [i]) for i in used]
        heapq.heapify(heap)
        tie = len(freq)
        while len(heap) > 1:
            f1, _, s1 = heapq.heappop(heap)
            f2, _, s2 = heapq.heappop(heap)
            for s in s1 + s2:
                lengths[s] += 1
            heapq.heappush(heap, (f1 + f2, tie, s1 + s2))
            tie += 1
        if max(lengths) <= limit:
            return lengths, None
        freq = [(f + 1) // 2 if f else 0 for f in freq]


def canonical_codes(lengths):
    codes = [0] * len(lengths)
    start = 0
    for length in range(1, 17):
        for sym, l in enumerate(lengths):
            if l == length:
                codes[sym] = start >> (16 - length)
                start += 1 << (16 - length)
    return codes


def tokens(data):
    out, i, n = [], 0, len(data)
    while i < n:
        best_len, best_dist = 0, 0
        for dist in range(1, min(i, DICSIZ) + 1):
            length = 0
            while length < MAXMATCH and i + length < n and data[i + length] == data[i + length - dist]:
                length += 1
            if length > best_len:
                best_len, best_dist = length, dist
                if length == MAXMATCH:
                    break
        if best_len >= THRESHOLD:
            out.append((best_len + 253, best_dist - 1))
            i += best_len
        else:
            out.append((data[i], None))
            i += 1
    return out


def pos_code(p):
    return p.bit_length()


def write_pt_len(w, lengths, nbit, special):
    n = len(lengths)
    while n > 0 and lengths[n - 1] == 0:
        n -= 1
    w.put(nbit, n)
    i = 0
    while i < n:
        k = lengths[i]
        i += 1
        if k <= 6:
            w.put(3, k)
        else:
            w.put(3, 7)
            for _ in range(k - 7):
                w.put(1, 1)
            w.put(1, 0)
        if i == special:
            while i < 6 and lengths[i] == 0:
                i += 1
            w.put(2, (i - 3) & 3)


def c_len_symbols(c_len):
    """The t symbols (with extra bits) that describe the character code lengths."""
    n = len(c_len)
    while n > 0 and c_len[n - 1] == 0:
        n -= 1
    out, i = [], 0
    while i < n:
        k = c_len[i]
        i += 1
        if k == 0:
            count = 1
            while i < n and c_len[i] == 0:
                i += 1
                count += 1
            if count <= 2:
                out += [(0, 0, 0)] * count
            elif count <= 18:
                out.append((1, 4, count - 3))
            elif count == 19:
                out += [(0, 0, 0), (1, 4, 15)]
            else:
                out.append((2, CBIT, count - 20))
        else:
            out.append((k + 2, 0, 0))
    return n, out


def encode_block(w, toks):
    c_freq = [0] * NC
    p_freq = [0] * NP
    for c, p in toks:
        c_freq[c] += 1
        if p is not None:
            p_freq[pos_code(p)] += 1
    c_len, c_single = code_lengths(c_freq)
    p_len, p_single = code_lengths(p_freq)
    w.put(16, len(toks))
    if c_single is None:
        n, tsyms = c_len_symbols(c_len)
        t_freq = [0] * NT
        for t, _, _ in tsyms:
            t_freq[t] += 1
        t_len, t_single = code_lengths(t_freq)
        if t_single is None:
            write_pt_len(w, t_len, TBIT, 3)
        else:
            w.put(TBIT, 0)
            w.put(TBIT, t_single)
        t_code = canonical_codes(t_len)
        w.put(CBIT, n)
        for t, nb, extra in tsyms:
            w.put(t_len[t], t_code[t])
            if nb:
                w.put(nb, extra)
    else:
        w.put(TBIT, 0)
        w.put(TBIT, 0)
        w.put(CBIT, 0)
        w.put(CBIT, c_single)
    if p_single is None:
        write_pt_len(w, p_len, PBIT, -1)
    else:
        w.put(PBIT, 0)
        w.put(PBIT, p_single)
    c_code = canonical_codes(c_len)
    p_code = canonical_codes(p_len)
    for c, p in toks:
        w.put(c_len[c], c_code[c])
        if p is not None:
            j = pos_code(p)
            w.put(p_len[j], p_code[j])
            if j > 1:
                w.put(j - 1, p - (1 << (j - 1)))


def encode(data, block=4000):
    toks = tokens(data)
    w = BitWriter()
    for i in range(0, len(toks), block):
        encode_block(w, toks[i:i + block])
    return len(data).to_bytes(4, "big") + b"\0\0\0\0" + w.data()


def vectors():
    rnd = random.Random(5)
    text = (b"K9RX scene list: Intro, Verse, Chorus, Bridge, Outro. " * 40)
    yield "single_byte", b"A"
    yield "one_symbol_run", b"x" * 3000
    yield "text", text
    yield "random", bytes(rnd.randrange(256) for _ in range(5000))
    yield "mixed", bytes(rnd.choice(b"abcde") for _ in range(2000)) + bytes(range(256)) * 6 + b" " * 700
    yield "long_matches", (bytes(range(200)) * 30)
    yield "many_blocks", bytes(rnd.choice(b"ab") for _ in range(12000))


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    os.makedirs(argv[1], exist_ok=True)
    for name, data in vectors():
        with open(os.path.join(argv[1], name + ".bin"), "wb") as f:
            f.write(data)
        with open(os.path.join(argv[1], name + ".lh5"), "wb") as f:
            f.write(encode(data))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
