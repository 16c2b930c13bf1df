# SPDX-License-Identifier: GPL-3.0-or-later
"""Every sound: clicks, chimes, blasts and launches synthesised here, the
voices spoken by espeak-ng and shaped with sox (sounds/)."""

import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave

from .draw import out_path


# sounds: mono 16-bit PCM, exact lengths

PEAK = 10 ** (-1 / 20.0)          # -1 dBFS


def n_samples(rate, ms):
    return int(round(rate * ms / 1000.0))


def write_wav(path, rate, ints):
    data = struct.pack('<%dh' % len(ints), *ints)
    hdr = struct.pack('<4sI4s4sIHHIIHH4sI', b'RIFF', 36 + len(data), b'WAVE', b'fmt ', 16, 1, 1, rate,
                      rate * 2, 2, 16, b'data', len(data))
    with open(path, 'wb') as f:
        f.write(hdr + data)


def read_wav(path):
    with wave.open(path, 'rb') as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2
        raw = w.readframes(w.getnframes())
        return w.getframerate(), list(struct.unpack('<%dh' % (len(raw) // 2), raw))


def finish_sound(name, rate, x, n):
    """Normalise to about -1 dBFS, fade the very ends, write and verify."""
    assert len(x) == n, (name, len(x), n)
    fin = max(2, int(rate * 0.001))
    fout = max(8, int(rate * 0.008))
    y = []
    for i, v in enumerate(x):
        if i < fin:
            v *= i / float(fin)
        if i >= n - fout:
            v *= (n - 1 - i) / float(fout)
        y.append(v)
    peak = max(abs(v) for v in y)
    assert peak > 0
    y = [v * PEAK / peak for v in y]
    ints = [max(-32767, min(32767, int(round(v * 32767)))) for v in y]
    assert max(abs(v) for v in ints) < 32767          # never clipped
    path = out_path('sounds', name + '.wav')
    write_wav(path, rate, ints)
    with open(path, 'rb') as f:
        head = f.read(44)
    assert os.path.getsize(path) == 44 + 2 * n
    assert head[:4] == b'RIFF' and head[8:16] == b'WAVEfmt ' and head[36:40] == b'data'
    r, back = read_wav(path)
    assert r == rate and len(back) == n
    return path


class Rng:
    def __init__(self, seed):
        self.r = random.Random(seed)

    def noise(self):
        return self.r.uniform(-1.0, 1.0)


def lp_coef(fc, rate):
    return 1.0 - math.exp(-2.0 * math.pi * min(fc, rate * 0.45) / rate)


def synth_click(rate, n):
    rnd = Rng(1)
    x = []
    lp = 0.0
    for i in range(n):
        t = i / float(rate)
        w = rnd.noise()
        lp += lp_coef(1500, rate) * (w - lp)
        hp = (w - lp) * math.exp(-t / 0.0012)
        tone = 0.7 * math.sin(2 * math.pi * 2350 * t) * math.exp(-t / 0.005)
        body = 0.45 * math.sin(2 * math.pi * 880 * t) * math.exp(-t / 0.011)
        x.append(hp + tone + body)
    return x


def synth_chime(rate, n):
    notes = [(0.0, 1046.5), (0.085, 1318.5), (0.17, 1568.0)]
    x = [0.0] * n
    for start, f in notes:
        i0 = int(start * rate)
        for i in range(i0, n):
            t = (i - i0) / float(rate)
            env = (1 - math.exp(-t / 0.002)) * math.exp(-t / 0.17)
            v = (math.sin(2 * math.pi * f * t) + 0.28 * math.sin(2 * math.pi * 2.0 * f * t + 0.3)
                 + 0.08 * math.sin(2 * math.pi * 3.01 * f * t) + 0.05 * math.sin(2 * math.pi * 4.2 * f * t))
            x[i] += env * v
    return x


def synth_boom(rate, n, seed, tau, fc0, fc1, fc_tau, thump_f0, thump_f1, thump_tau, crackle=0, crack=0.0,
               rumble=0.0):
    rnd = Rng(seed)
    x = []
    l1 = l2 = 0.0
    hpl = 0.0
    ph = 0.0
    slow = 0.0
    pops = []
    prng = random.Random(seed + 100)
    for k in range(crackle):
        pops.append((prng.uniform(0.04, 0.75), prng.uniform(0.3, 1.0)))
    pop_len = 0.004
    for i in range(n):
        t = i / float(rate)
        w = rnd.noise()
        fc = fc1 + (fc0 - fc1) * math.exp(-t / fc_tau)
        a = lp_coef(fc, rate)
        l1 += a * (w - l1)
        l2 += a * (l1 - l2)
        env = (1 - math.exp(-t / 0.004)) * math.exp(-t / tau)
        slow += lp_coef(6.0, rate) * (rnd.noise() - slow)
        v = l2 * env * 3.0 * (1.0 + rumble * slow * 8.0)
        f = thump_f1 + (thump_f0 - thump_f1) * math.exp(-t / 0.08)
        ph += 2 * math.pi * f / rate
        v += 0.8 * math.sin(ph) * (1 - math.exp(-t / 0.003)) * math.exp(-t / thump_tau)
        if crack:
            hpl += lp_coef(2500, rate) * (w - hpl)
            v += crack * (w - hpl) * math.exp(-t / 0.012)
        for p0, amp in pops:
            if p0 <= t < p0 + pop_len:
                v += amp * 0.6 * w * math.exp(-(t - p0) / 0.0012) * math.exp(-t / 0.5)
        x.append(v)
    return x


def synth_whoosh(rate, n, seed, f0, f1, sweep, attack, release_at, q=1.6, tone=0.15, rumble=0.35):
    rnd = Rng(seed)
    x = []
    x1 = x2 = y1 = y2 = 0.0
    lp = 0.0
    ph = 0.0
    dur = n / float(rate)
    b0 = b2 = a1 = a2 = 0.0
    for i in range(n):
        t = i / float(rate)
        if i % 8 == 0:
            f = f0 * (f1 / f0) ** min(1.0, t / sweep)
            w0 = 2 * math.pi * min(f, rate * 0.42) / rate
            alpha = math.sin(w0) / (2 * q)
            a0 = 1 + alpha
            b0, b2 = alpha / a0, -alpha / a0
            a1, a2 = -2 * math.cos(w0) / a0, (1 - alpha) / a0
        w = rnd.noise()
        y = b0 * w + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, w
        y2, y1 = y1, y
        lp += lp_coef(180, rate) * (w - lp)
        if t < attack:
            env = 0.5 - 0.5 * math.cos(math.pi * t / attack)
        else:
            env = 1.0
        if t > release_at:
            env *= 0.5 + 0.5 * math.cos(math.pi * min(1.0, (t - release_at) / (dur - release_at)))
        ft = 110 + 600 * min(1.0, t / sweep) ** 1.5
        ph += 2 * math.pi * ft / rate
        v = (y * 2.2 + rumble * lp * 4.0 + tone * math.sin(ph) * (0.6 + 0.4 * math.sin(ph * 0.5))) * env
        x.append(v)
    return x


SPEECH = [
    # name, rate, ms, phrase, espeak speed (words/min), pitch
    ('hello', 22050, 717, 'Dobrý den!', 165, 50),
    ('hello1', 22050, 597, 'Nazdar!', 150, 55),
    ('hello2', 22050, 821, 'Ahoj všichni!', 178, 55),
    ('hello3', 22050, 358, 'Čau!', 172, 60),
    ('dobra', 22050, 1035, 'Dobrá práce!', 160, 50),
    ('dobra1', 22050, 962, 'Výborně!', 130, 55),
    ('dobra2', 22050, 1161, 'To je ono!', 120, 55),
    ('no', 22050, 859, 'No ne!', 120, 40),
    ('stupid', 22050, 1033, 'To je hloupé!', 150, 45),
    ('ops', 22050, 402, 'Jejda!', 190, 60),
]


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def trim_silence(x, rate):
    peak = max(abs(v) for v in x)
    thr = max(8, int(peak * 0.004))
    first = next(i for i, v in enumerate(x) if abs(v) > thr)
    last = len(x) - 1 - next(i for i, v in enumerate(reversed(x)) if abs(v) > thr)
    first = max(0, first - int(rate * 0.004))
    last = min(len(x) - 1, last + int(rate * 0.015))
    return x[first:last + 1]


def speak(tmp, text, speed, pitch, rate, n):
    raw = os.path.join(tmp, 'raw.wav')
    conv = os.path.join(tmp, 'conv.wav')
    run(['espeak-ng', '-v', 'cs', '-s', str(speed), '-p', str(pitch), '-w', raw, text])
    run(['sox', '-D', '-R', raw, '-r', str(rate), '-c', '1', '-b', '16', '-e', 'signed-integer', conv])
    r, x = read_wav(conv)
    assert r == rate
    x = trim_silence(x, rate)
    lead = int(rate * 0.012)
    room = n - lead - int(rate * 0.025)
    tempo = 1.0
    if len(x) > room:
        # too long for its slot: speed it up a little rather than cut a word
        tempo = len(x) / float(room) * 1.03
        src = os.path.join(tmp, 'trim.wav')
        dst = os.path.join(tmp, 'fast.wav')
        write_wav(src, rate, x)
        run(['sox', '-D', '-R', src, dst, 'tempo', '-s', '%.4f' % tempo])
        r, x = read_wav(dst)
        x = trim_silence(x, rate)
    assert len(x) <= room, (text, len(x), room)
    out = [0.0] * lead + [float(v) for v in x]
    out += [0.0] * (n - len(out))
    return out, tempo


def build_sounds():
    made = []
    recipes = [
        ('klik', 11025, 52, lambda r, n: synth_click(r, n)),
        ('select', 22050, 466, lambda r, n: synth_chime(r, n)),
        ('bum0', 11025, 1084, lambda r, n: synth_boom(r, n, 31, 0.26, 3200, 260, 0.12, 70, 38, 0.2, crack=0.3,
                                                      rumble=0.3)),
        ('bum1', 16000, 1341, lambda r, n: synth_boom(r, n, 32, 0.42, 2400, 140, 0.25, 55, 28, 0.32, crackle=26,
                                                      crack=0.8, rumble=0.5)),
        ('bum2', 16000, 440, lambda r, n: synth_boom(r, n, 33, 0.065, 6500, 700, 0.03, 150, 60, 0.05, crack=0.5)),
        ('fire1', 11025, 1899, lambda r, n: synth_whoosh(r, n, 41, 220, 3400, 1.55, 0.35, 1.25)),
        ('fire2', 11025, 702, lambda r, n: synth_whoosh(r, n, 42, 420, 4200, 0.55, 0.05, 0.38, q=1.3, tone=0.1,
                                                        rumble=0.25)),
    ]
    for name, rate, ms, fn in recipes:
        n = n_samples(rate, ms)
        made.append((finish_sound(name, rate, fn(rate, n), n), rate, n, None))
    tmp = tempfile.mkdtemp(prefix='brelovka-voice-')
    try:
        for name, rate, ms, text, speed, pitch in SPEECH:
            n = n_samples(rate, ms)
            x, tempo = speak(tmp, text, speed, pitch, rate, n)
            made.append((finish_sound(name, rate, x, n), rate, n, (text, tempo)))
    finally:
        shutil.rmtree(tmp)
    if shutil.which('soxi'):
        for path, rate, n, _ in made:
            info = subprocess.run(['soxi', path], check=True, capture_output=True, text=True).stdout
            assert int(subprocess.run(['soxi', '-s', path], check=True, capture_output=True,
                                      text=True).stdout) == n, path
            assert int(subprocess.run(['soxi', '-r', path], check=True, capture_output=True,
                                      text=True).stdout) == rate, path
            assert 'Channels       : 1' in info and '16-bit Signed Integer PCM' in info, path
    return made
