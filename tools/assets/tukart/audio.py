"""Synthesised sound effects and music loops, encoded to MP3 with fixed lame settings.

Everything is made here from oscillators, noise from a seeded generator and simple filters, so a
rerun writes the same samples. Music is written as bars of notes; the tail of any note that rings
past the end of the loop is folded back onto its start, so the loop point is seamless. Every
sound is normalised to the same peak (PEAK), loud without clipping.
"""
import math
import os
import struct
import subprocess
import tempfile

from .common import ASSETS

RATE = 44100
PEAK = 0.86
TAU = 2 * math.pi


class Noise:
    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def __call__(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return self.s / 0x3FFFFFFF - 1.0


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


NOTE = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def note_number(name):
    """'C4', 'F#3', 'Bb2' -> midi number."""
    n = NOTE[name[0]]
    rest = name[1:]
    if rest.startswith('#'):
        n += 1
        rest = rest[1:]
    elif rest.startswith('b'):
        n -= 1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


def osc(kind, phase, duty=0.5):
    p = phase % 1.0
    if kind == 'square':
        return 1.0 if p < duty else -1.0
    if kind == 'saw':
        return 2.0 * p - 1.0
    if kind == 'tri':
        return 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
    return math.sin(TAU * p)


class Mix:
    def __init__(self, seconds, loop=False):
        self.n = int(round(seconds * RATE))
        self.buf = [0.0] * self.n
        self.loop = loop

    def add(self, start, samples, gain=1.0):
        i0 = int(round(start * RATE))
        n = self.n
        buf = self.buf
        for k, v in enumerate(samples):
            i = i0 + k
            if i >= n:
                if not self.loop:
                    break
                i %= n
            buf[i] += v * gain

    def normalise(self, peak=PEAK):
        m = max(abs(v) for v in self.buf) or 1.0
        self.buf = [v * peak / m for v in self.buf]
        return self

    def write_mp3(self, rel, kbps, stereo=False):
        out = os.path.join(ASSETS, rel)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, 'a.wav')
            data = struct.pack(f'<{self.n}h', *(int(max(-1.0, min(1.0, v)) * 32767) for v in self.buf))
            with open(wav, 'wb') as f:
                f.write(b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVEfmt ' +
                        struct.pack('<IHHIIHH', 16, 1, 1, RATE, RATE * 2, 2, 16) + b'data' +
                        struct.pack('<I', len(data)) + data)
            subprocess.run(['lame', '--quiet', '--noreplaygain', '-q', '2', '--cbr', '-b', str(kbps),
                            '-m', 'm', '--resample', '44.1', wav, out], check=True)


def tone(freq, dur, kind='square', vol=1.0, a=0.005, d=0.08, s=0.6, r=0.08, duty=0.5, vib=0.0, slide=0.0):
    """One enveloped note; `slide` glides the pitch by that many semitones over the note."""
    n = int((dur + r) * RATE)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / RATE
        if t < a:
            env = t / a
        elif t < a + d:
            env = 1.0 - (1.0 - s) * (t - a) / d
        elif t < dur:
            env = s
        else:
            env = s * max(0.0, 1.0 - (t - dur) / r)
        f = freq * 2 ** (slide * min(t, dur) / dur / 12) if slide else freq
        if vib:
            f *= 1 + vib * math.sin(TAU * 5.5 * t)
        ph += f / RATE
        out[i] = osc(kind, ph, duty) * env * vol
    return out


def kick(vol=1.0):
    n = int(0.25 * RATE)
    out, ph = [0.0] * n, 0.0
    for i in range(n):
        t = i / RATE
        f = 45 + 120 * math.exp(-t * 30)
        ph += f / RATE
        out[i] = math.sin(TAU * ph) * math.exp(-t * 14) * vol
    return out


def snare(noise, vol=1.0, dur=0.18):
    n = int(dur * RATE)
    out, ph = [0.0] * n, 0.0
    for i in range(n):
        t = i / RATE
        ph += 190 / RATE
        out[i] = (noise() * 0.8 * math.exp(-t * 22) + math.sin(TAU * ph) * 0.5 * math.exp(-t * 30)) * vol
    return out


def hat(noise, vol=1.0, dur=0.05):
    n = int(dur * RATE)
    out, prev = [0.0] * n, 0.0
    for i in range(n):
        x = noise()
        out[i] = (x - prev) * 0.5 * math.exp(-i / RATE * 60) * vol
        prev = x
    return out


def lowpass(samples, cutoff):
    a = 1 - math.exp(-TAU * cutoff / RATE)
    y, out = 0.0, []
    for v in samples:
        y += a * (v - y)
        out.append(y)
    return out


def drive(samples, amount=3.0):
    k = math.tanh(amount)
    return [math.tanh(v * amount) / k for v in samples]


# --- music ---------------------------------------------------------------------------------------
def song(bpm, bars, tracks, seed=1):
    """tracks: list of (kind, pattern, options). A pattern is a list of (beat, length, note) per loop."""
    beat = 60.0 / bpm
    mix = Mix(bars * 4 * beat, loop=True)
    noise = Noise(seed)
    for kind, pattern, opts in tracks:
        for b, length, note in pattern:
            start = b * beat
            if kind == 'drum':
                smp = {'k': lambda: kick(1.0), 's': lambda: snare(noise, 0.8), 'h': lambda: hat(noise, 0.5),
                       'o': lambda: hat(noise, 0.5, 0.16)}[note]()
                mix.add(start, smp, opts.get('gain', 1.0))
                continue
            notes = note if isinstance(note, (list, tuple)) else [note]
            for nm in notes:
                smp = tone(midi(note_number(nm)), length * beat * opts.get('gate', 0.9), opts.get('wave', 'square'),
                           1.0, opts.get('a', 0.005), opts.get('d', 0.08), opts.get('s', 0.6), opts.get('r', 0.06),
                           opts.get('duty', 0.5), opts.get('vib', 0.0))
                if opts.get('drive'):
                    smp = drive(smp, opts['drive'])
                if opts.get('lp'):
                    smp = lowpass(smp, opts['lp'])
                mix.add(start, smp, opts.get('gain', 0.3) / len(notes) ** 0.5)
    return mix.normalise()


def seq(bar_notes, beats_per_note, bars_offset=0):
    """A list of notes, one per step of `beats_per_note` beats; '-' rests, '=' holds the previous note."""
    out = []
    b = bars_offset * 4
    for n in bar_notes:
        if n == '=' and out:
            bb, ln, nm = out[-1]
            out[-1] = (bb, ln + beats_per_note, nm)
        elif n not in ('-', '='):
            out.append((b, beats_per_note, n))
        b += beats_per_note
    return out


def drums(pattern, bars, step=0.5):
    """pattern: a string per voice over one bar, e.g. 'k---k---'."""
    out = []
    for bar in range(bars):
        for voice in pattern:
            for i, c in enumerate(voice):
                if c != '-':
                    out.append((bar * 4 + i * step, step, c))
    return out


def bgm_main():
    # bright pentatonic theme, 8 bars at 124 bpm
    lead = ('E5 G5 A5 = G5 E5 D5 = C5 D5 E5 G5 E5 = - - '
            'E5 G5 A5 = C6 A5 G5 = A5 G5 E5 D5 C5 = - - '
            'A4 C5 D5 = E5 D5 C5 = D5 E5 G5 A5 G5 = - - '
            'C6 A5 G5 A5 G5 E5 D5 E5 C5 = = = - - - -').split()
    bass_notes = 'C3 C3 G2 G2 A2 A2 E2 E2 F2 F2 C3 C3 G2 G2 C3 G2'.split()
    bass = [(i * 2, 1.6, n) for i, n in enumerate(bass_notes)]
    arp_chords = [('C4', 'E4', 'G4'), ('A3', 'C4', 'E4'), ('F3', 'A3', 'C4'), ('G3', 'B3', 'D4')] * 2
    arp = []
    for bar, ch in enumerate(arp_chords):
        for i in range(8):
            arp.append((bar * 4 + i * 0.5, 0.4, ch[i % 3]))
    return song(124, 8, [
        ('lead', seq(lead, 0.5), dict(wave='square', duty=0.25, gain=0.34, vib=0.004)),
        ('bass', bass, dict(wave='tri', gain=0.5, s=0.8)),
        ('arp', arp, dict(wave='square', duty=0.125, gain=0.12, d=0.05, s=0.3)),
        ('drum', drums(['k---k---', '--s---s-', 'h-h-h-h-'], 8), dict(gain=0.55)),
    ], seed=3)


def bgm_game():
    # tense minor drive, 12 bars at 144 bpm
    riff = ('A4 - C5 A4 D5 - C5 A4 E5 - D5 C5 A4 - G4 - '
            'A4 - C5 A4 D5 - E5 G5 A5 - G5 E5 D5 - C5 - '
            'F5 - E5 D5 C5 - D5 E5 C5 - A4 G4 A4 - - - ').split()
    lead = seq(riff * 2, 0.5)
    bass = []
    roots = ['A2', 'A2', 'F2', 'G2', 'A2', 'A2', 'F2', 'E2', 'D2', 'F2', 'G2', 'E2']
    for bar, r in enumerate(roots):
        for i in range(8):
            bass.append((bar * 4 + i * 0.5, 0.4, r if i % 4 != 3 else r.replace('2', '3')))
    return song(144, 12, [
        ('lead', lead, dict(wave='square', duty=0.5, gain=0.26, d=0.05, s=0.5)),
        ('bass', bass, dict(wave='saw', gain=0.34, lp=900, s=0.7)),
        ('drum', drums(['k--kk---', '--s---s-', 'hhhhhhhh'], 12), dict(gain=0.6)),
    ], seed=5)


def bgm_fever():
    # fast power chords, 16 bars at 172 bpm
    chords = []
    prog = [('E3', 'B3', 'E4'), ('E3', 'B3', 'E4'), ('G3', 'D4', 'G4'), ('A3', 'E4', 'A4')] * 2 + \
           [('C4', 'G4', 'C5'), ('D4', 'A4', 'D5'), ('E3', 'B3', 'E4'), ('E3', 'B3', 'E4')] * 2
    for bar, ch in enumerate(prog):
        for i in range(8):
            if i not in (3, 7):
                chords.append((bar * 4 + i * 0.5, 0.45, ch))
    lead_line = ('E5 G5 A5 B5 A5 G5 E5 D5 E5 = = - B4 D5 E5 - ' * 2 +
                 'G5 A5 B5 D6 B5 A5 G5 A5 B5 = = - E6 D6 B5 - ' * 2).split()
    return song(172, 16, [
        ('chords', chords, dict(wave='saw', gain=0.3, drive=4.0, lp=2600, d=0.1, s=0.8)),
        ('lead', seq(lead_line, 0.5), dict(wave='square', duty=0.25, gain=0.28, vib=0.006)),
        ('drum', drums(['kkkkkkkk', '--s---s-', 'h-h-h-h-'], 16), dict(gain=0.55)),
    ], seed=7)


def bgm_calm():
    # slow and easy, 8 bars at 92 bpm
    melody = ('E5 = D5 C5 D5 = = - G4 = A4 C5 D5 = = - E5 = G5 E5 D5 = C5 - A4 = = = - - - - ' * 2).split()
    pads = []
    for bar, ch in enumerate([('C4', 'E4', 'G4'), ('A3', 'C4', 'E4'), ('F3', 'A3', 'C4'), ('G3', 'B3', 'D4')] * 2):
        pads.append((bar * 4, 3.8, ch))
    bass = [(bar * 4 + b, 1.8, n) for bar, n in enumerate('C3 A2 F2 G2 C3 A2 F2 G2'.split()) for b in (0, 2)]
    return song(92, 8, [
        ('melody', seq(melody, 0.5), dict(wave='tri', gain=0.42, a=0.01, s=0.7, r=0.2)),
        ('pads', pads, dict(wave='square', duty=0.125, gain=0.12, a=0.3, d=0.5, s=0.5, r=0.5)),
        ('bass', bass, dict(wave='sine', gain=0.5, s=0.8, r=0.1)),
        ('drum', drums(['k-------', '----h---', '--h---h-'], 8), dict(gain=0.35)),
    ], seed=9)


def jingle(notes, bpm, wave='square', tail=0.8, drum=None):
    beat = 60.0 / bpm
    total = max(b + l for b, l, _ in notes) * beat + tail
    mix = Mix(total)
    for b, l, n in notes:
        for nm in (n if isinstance(n, tuple) else (n,)):
            mix.add(b * beat, tone(midi(note_number(nm)), l * beat, wave, 0.5, duty=0.25, s=0.7, r=0.3))
            mix.add(b * beat, tone(midi(note_number(nm)) / 2, l * beat, 'tri', 0.4, s=0.8, r=0.3))
    if drum:
        noise = Noise(11)
        for b in drum:
            mix.add(b * beat, snare(noise, 0.6, 0.3))
    return mix.normalise()


# --- effects ---------------------------------------------------------------------------------
def fx_click():
    m = Mix(0.09)
    m.add(0, tone(1320, 0.025, 'square', 0.6, a=0.001, d=0.02, s=0.3, r=0.03, duty=0.25))
    m.add(0.012, tone(1980, 0.02, 'sine', 0.5, a=0.001, d=0.02, s=0.2, r=0.02))
    return m.normalise(0.7)


def fx_punch():
    m = Mix(0.24)
    noise = Noise(17)
    body = [noise() * math.exp(-i / RATE * 35) for i in range(int(0.2 * RATE))]
    m.add(0, lowpass(body, 1800), 0.9)
    m.add(0, kick(1.0), 0.9)
    m.add(0, [noise() * math.exp(-i / RATE * 200) for i in range(int(0.02 * RATE))], 0.7)
    return m.normalise()


def fx_robot_punch():
    m = Mix(0.3)
    m.add(0, tone(880, 0.18, 'square', 0.7, a=0.001, d=0.1, s=0.4, r=0.05, duty=0.25, slide=-24))
    m.add(0, kick(1.0), 0.8)
    m.add(0.02, tone(1760, 0.08, 'saw', 0.4, a=0.001, d=0.05, s=0.3, r=0.03, slide=-12))
    return m.normalise()


def fx_thunder():
    m = Mix(1.8)
    noise = Noise(23)
    crack = [noise() * math.exp(-i / RATE * 9) for i in range(int(0.5 * RATE))]
    m.add(0, crack, 0.5)
    rumble = [noise() for _ in range(int(1.8 * RATE))]
    rumble = lowpass(lowpass(rumble, 180), 180)
    rumble = [v * (1 - math.exp(-i / RATE * 20)) * math.exp(-i / RATE * 2.2) for i, v in enumerate(rumble)]
    m.add(0.02, rumble, 12.0)
    m.add(0, kick(1.0), 0.6)
    return m.normalise()


def fx_life_up():
    m = Mix(0.8)
    for i, n in enumerate(('C5', 'E5', 'G5', 'C6', 'E6', 'G6')):
        m.add(i * 0.07, tone(midi(note_number(n)), 0.09, 'square', 0.6, duty=0.25, s=0.7, r=0.12))
    return m.normalise()


def fx_tick():
    m = Mix(0.05)
    m.add(0, tone(2400, 0.012, 'square', 0.6, a=0.001, d=0.01, s=0.2, r=0.015, duty=0.3))
    return m.normalise(0.6)


FORMANTS = {'a': (760, 1150, 2500), 'i': (300, 2250, 3000), 'o': (520, 860, 2400), 'u': (320, 800, 2300),
            'e': (500, 1800, 2500), 'y': (280, 2100, 2900)}


def voice(segments, f0, seed, breath=0.15):
    """A shouted syllable: glottal pulses and breath noise through three moving formants.

    segments: (duration, vowel at end, pitch factor at end, loudness at end, noise share at end)
    """
    noise = Noise(seed)
    total = sum(s[0] for s in segments)
    n = int(total * RATE)
    out = [0.0] * n
    state = [[0.0, 0.0] for _ in range(3)]
    ph = 0.0
    prev = (segments[0][1], segments[0][2], 0.0, segments[0][4])
    t0 = 0.0
    i = 0
    for dur, vow, pf, loud, ns in segments:
        cnt = int(dur * RATE)
        for k in range(cnt):
            u = k / max(1, cnt)
            fa, fb = FORMANTS[prev[0]], FORMANTS[vow]
            fr = [fa[j] + (fb[j] - fa[j]) * u for j in range(3)]
            pitch = f0 * (prev[1] + (pf - prev[1]) * u)
            amp = prev[2] + (loud - prev[2]) * u
            nshare = prev[3] + (ns - prev[3]) * u
            ph += pitch / RATE
            src = (2 * (ph % 1.0) - 1) * (1 - nshare) + noise() * nshare * 1.5 + noise() * breath * 0.2
            y = 0.0
            for j, (f, bw, g) in enumerate(zip(fr, (90, 110, 160), (1.0, 0.6, 0.25))):
                r = math.exp(-math.pi * bw / RATE)
                a1, a2 = 2 * r * math.cos(TAU * f / RATE), -r * r
                v = (1 - r) * src + a1 * state[j][0] + a2 * state[j][1]
                state[j][1], state[j][0] = state[j][0], v
                y += v * g
            if i < n:
                out[i] = y * amp
            i += 1
        prev = (vow, pf, loud, ns)
        t0 += dur
    m = Mix(total + 0.05)
    m.add(0, drive(out, 1.5))
    return m.normalise()


def fx_voices():
    return [
        # "hi-YAH!"
        voice([(0.05, 'i', 1.1, 0.3, 0.8), (0.08, 'i', 1.2, 0.8, 0.1), (0.06, 'y', 1.35, 0.9, 0.05),
               (0.22, 'a', 1.25, 1.0, 0.05), (0.12, 'a', 0.9, 0.0, 0.2)], 230, 41),
        # "hwa-TAA!"
        voice([(0.06, 'u', 1.0, 0.5, 0.7), (0.1, 'a', 1.1, 0.8, 0.1), (0.05, 'a', 1.0, 0.1, 0.9),
               (0.04, 'a', 1.3, 0.9, 0.4), (0.24, 'a', 1.15, 1.0, 0.05), (0.12, 'a', 0.85, 0.0, 0.2)], 210, 43),
        # "HOO!"
        voice([(0.05, 'o', 1.0, 0.4, 0.8), (0.22, 'o', 1.2, 1.0, 0.05), (0.12, 'u', 0.9, 0.0, 0.2)], 190, 47),
        # "ai-YAAA!"
        voice([(0.05, 'a', 1.0, 0.6, 0.3), (0.09, 'i', 1.15, 0.9, 0.05), (0.05, 'y', 1.3, 0.9, 0.05),
               (0.3, 'a', 1.4, 1.0, 0.05), (0.16, 'a', 1.0, 0.0, 0.2)], 250, 53),
    ]


PUNCH_SOUNDS = {'unit7': fx_robot_punch}


def generate(catalogue):
    bgm_main().write_mp3('sounds/bgm_main.mp3', 112)
    bgm_game().write_mp3('sounds/bgm_game_endless_pain_of_nightmares.mp3', 112)
    bgm_fever().write_mp3('sounds/bgm_game_fever_metal_opening.mp3', 112)
    bgm_calm().write_mp3('sounds/bgm_take_your_time.mp3', 112)
    jingle([(0, 0.5, 'G4'), (0.5, 0.5, 'F#4'), (1, 0.5, 'F4'), (1.5, 2.5, ('E4', 'C4'))], 110,
           drum=[1.5]).write_mp3('sounds/game_over.mp3', 112)
    jingle([(0, 0.33, 'C5'), (0.33, 0.33, 'E5'), (0.66, 0.33, 'G5'), (1, 0.5, 'C6'), (1.75, 0.25, 'A5'),
            (2, 2, ('C6', 'E5', 'G5'))], 150, drum=[2]).write_mp3('sounds/fanfare.mp3', 112)
    fx_click().write_mp3('sounds/btn_click.mp3', 96)
    fx_punch().write_mp3('sounds/punch_1.mp3', 96)
    fx_thunder().write_mp3('sounds/thunder.mp3', 96)
    fx_life_up().write_mp3('sounds/life_up.mp3', 96)
    fx_tick().write_mp3('sounds/score_rolling.mp3', 96)
    for i, v in enumerate(fx_voices(), 1):
        v.write_mp3(f'sounds/kung_fu_voice_{i}.mp3', 96)
    for pack in catalogue['packages']:
        for ch in pack['characters']:
            if ch['char_id'] in PUNCH_SOUNDS:
                PUNCH_SOUNDS[ch['char_id']]().write_mp3(f"character/{pack['pack_id']}/{ch['char_id']}_snd_punch.mp3",
                                                        96)
