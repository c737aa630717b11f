"""Every skeleton under anims/. Coordinates are points relative to the skeleton's origin, y up; the
game places most of them at the window centre of the 720 x 1280 design area (960 x 1280 on pads).
"""
import math

from .common import (INK, WHITE, ROCK, PAPER, SCISSORS, GOLD, GREEN, PURPLE,
                     lin, rad, rrect, circle, path, poly, text, group, star, f2)
from .signs import block_svg_body
from .spine import Skeleton
from .ui import Lcg


def puff_cloud(w, h, fill, outline=None, sw=0, seed=1, bumps=7):
    """A cartoon cloud filling a w x h box: a row of overlapping circles on a flat base."""
    rnd = Lcg(seed)
    parts = []
    for i in range(bumps):
        t = (i + 0.5) / bumps
        r = h * (0.28 + 0.16 * math.sin(t * math.pi)) * rnd.uniform(0.85, 1.1)
        cx = w * (0.08 + 0.84 * t)
        cy = h - r - h * 0.1 - h * 0.25 * math.sin(t * math.pi) * rnd.uniform(0.6, 1.0)
        parts.append((cx, cy, r))
    body = ''
    if outline:
        for cx, cy, r in parts:
            body += circle(cx, cy, r + sw / 2, outline, stroke=None)
        body += rrect(w * 0.06 - sw / 2, h * 0.55 - sw / 2, w * 0.88 + sw, h * 0.35 + sw, h * 0.17, outline,
                      stroke=None)
    for cx, cy, r in parts:
        body += circle(cx, cy, r - sw / 2, fill, stroke=None)
    body += rrect(w * 0.06 + sw / 2, h * 0.55 + sw / 2, w * 0.88 - sw, h * 0.35 - sw, h * 0.15, fill, stroke=None)
    return body


def loop_across(anim, bone, x0, y, period, span=1600):
    """Moves a bone right to left across the screen forever: a linear drift with one hidden jump."""
    left, right = -span / 2, span / 2
    t_jump = (x0 - left) / span * period
    keys = [(0, (x0, y)), (t_jump, (left, y), 'stepped'), (t_jump + 0.001, (right, y)), (period, (x0, y))]
    if t_jump <= 0.001:
        keys = [(0, (x0, y)), (period, (x0 - span, y))]
    anim.translate(bone, keys)


# --- play-field backdrops -------------------------------------------------------------------------
def cloud():
    sk = Skeleton('TUK_cloud')
    sk.region('cloud_a', 440, 150, puff_cloud(440, 150, '#ffd9ec', seed=3))
    sk.region('cloud_b', 320, 116, puff_cloud(320, 116, '#f3c6ff', seed=5, bumps=5))
    sk.region('cloud_c', 540, 170, puff_cloud(540, 170, '#ffe6d6', seed=9, bumps=8))
    layout = [('cloud_a', 560, 0.55, 260), ('cloud_b', 470, 0.4, -300), ('cloud_c', 300, 0.35, 500),
              ('cloud_b', 120, 0.3, 20), ('cloud_a', 380, 0.45, -650)]
    a = sk.anim('run')
    period = 48
    for i, (reg, y, alpha, x0) in enumerate(layout):
        b = sk.bone(f'c{i}', x=x0, y=y)
        sk.slot(f'c{i}', b, reg, alpha)
        sk.attach(f'c{i}', reg)
        loop_across(a, b, x0, y, period)
    sk.write()


def cloud_dark():
    sk = Skeleton('cloud_dark', pages=2)
    defs = lin('cdk', [(0, '#120a22'), (0.7, '#241438'), (1, '#33204e')])
    sk.region('storm_body', 1000, 560, '<rect width="1000" height="560" fill="url(#cdk)"/>', defs)
    for i, seed in enumerate((11, 12, 13)):
        sk.region(f'storm_puff{i}', 420, 190,
                  puff_cloud(420, 190, '#33204e', outline='#0c0616', sw=10, seed=seed, bumps=6), page=1)
    bolt = [(70, 0), (20, 120), (60, 120), (10, 260), (110, 100), (66, 100), (110, 0)]
    sk.region('storm_bolt', 120, 260, poly([(x, y) for x, y in bolt], '#fff08a', sw=6), page=1)
    eyes = ''
    for ex in (40, 150):
        eyes += path(f'M{ex - 34},16 Q{ex},0 {ex + 34},16 Q{ex},44 {ex - 34},16 Z', '#ffdf3a', stroke='#0c0616',
                     sw=6)
        eyes += circle(ex + 4, 22, 8, '#0c0616', stroke=None)
    sk.region('storm_eyes', 190, 52, eyes, page=1)
    body = sk.bone('body', y=140)
    sk.slot('body', body, 'storm_body')
    sk.attach('body', 'storm_body', scale=(1.05, 1))
    a = sk.anim('run')
    period = 4.0
    for i, x in enumerate((-380, -110, 150, 400, -250, 280)):
        b = sk.bone(f'puff{i}', x=x, y=-300 + (i % 2) * 30)
        sk.slot(f'puff{i}', b, f'storm_puff{i % 3}')
        sk.attach(f'puff{i}', f'storm_puff{i % 3}', scale=(1.1, 1.1))
        ph = (i * 0.7) % period
        y0 = -300 + (i % 2) * 30
        a.translate(b, [(0, (x, y0 + 8 * math.sin(ph))), (period / 2, (x, y0 - 8 * math.sin(ph) - 10), 'inout'),
                        (period, (x, y0 + 8 * math.sin(ph)), 'inout')])
    eyes_b = sk.bone('eyes', x=-40, y=-250)
    sk.slot('eyes', eyes_b, 'storm_eyes')
    sk.attach('eyes', 'storm_eyes')
    a.scale(eyes_b, [(0, (1, 1)), (2.3, (1, 1)), (2.38, (1, 0.1)), (2.46, (1, 1)), (period, (1, 1))])
    for i, (bx, t) in enumerate(((-260, 1.1), (300, 3.0))):
        bb = sk.bone(f'bolt{i}', x=bx, y=-330)
        sk.slot(f'bolt{i}', bb)
        sk.attach(f'bolt{i}', 'storm_bolt', y=-130)
        a.attachment(f'bolt{i}', [(0, None), (t, 'storm_bolt'), (t + 0.08, None), (t + 0.16, 'storm_bolt'),
                                  (t + 0.22, None)])
    sk.write()


def fever_bg():
    sk = Skeleton('fevermode_bg')
    s = 512
    rays = ''
    for i in range(18):
        a0, a1 = math.radians(i * 20), math.radians(i * 20 + 10)
        rays += poly([(s / 2, s / 2), (s / 2 + 400 * math.cos(a0), s / 2 + 400 * math.sin(a0)),
                      (s / 2 + 400 * math.cos(a1), s / 2 + 400 * math.sin(a1))], '#ffb347', stroke=None)
    defs = rad('fbg', [(0, '#fff3b0', 1), (0.35, '#ff9a3c', 0.55), (1, '#7b21c4', 0)])
    sk.region('fever_rays', s, s, f'<g opacity="0.42">{rays}</g>' +
              f'<circle cx="{s / 2}" cy="{s / 2}" r="{s / 2}" fill="url(#fbg)"/>', defs)
    sk.region('fever_tint', 32, 32, '<rect width="32" height="32" fill="#7b21c4"/>')
    tint = sk.bone('tint')
    sk.slot('tint', tint, 'fever_tint', 0.4)
    sk.attach('tint', 'fever_tint', scale=(31, 41))
    rays_b = sk.bone('rays', y=-120)
    sk.slot('rays', rays_b, 'fever_rays')
    sk.attach('rays', 'fever_rays', scale=(3.4, 3.4))
    a = sk.anim('run')
    dur = 20
    a.rotate(rays_b, [(0, 0), (dur, -1200)])
    a.scale(rays_b, [(0, (0.2, 0.2)), (0.35, (1.08, 1.08), 'out'), (0.6, (1, 1))])
    keys = [(0, 0.0), (0.15, 0.75, 'out')]
    t = 0.5
    while t <= dur:
        keys.append((t, 0.35 if len(keys) % 2 else 0.5, 'inout'))
        t += 0.5
    a.rgba('tint', keys)
    sk.write()


def fever_fire():
    sk = Skeleton('fevermode_fire')
    for i, seed in enumerate((0, 1)):
        lean = 10 if i == 0 else -10
        d = (f'M70,236 C20,236 4,196 14,160 C22,130 40,118 44,86 C56,108 58,124 56,138 C66,110 {80 + lean},80 '
             f'{72 + lean},30 C{104 + lean},64 126,110 124,156 C136,146 136,130 134,120 C150,150 146,236 70,236 Z')
        inner = (f'M70,226 C40,226 30,200 38,178 C46,188 54,186 56,176 C62,190 74,176 {72 + lean},150 '
                 f'C{94 + lean},170 108,190 104,206 C100,220 88,226 70,226 Z')
        sk.region(f'flame{i}', 140, 240, path(d, '#ff7a1a', stroke='#7a1a00', sw=5) + path(inner, '#ffd23a',
                                                                                           stroke=None))
    sk.region('ember', 24, 24, poly(star(12, 12, 11, 4, 4), '#ffe27a', stroke=None))
    a = sk.anim('run')
    dur = 20
    xs = [-430, -310, -190, 190, 310, 430]
    for i, x in enumerate(xs):
        b = sk.bone(f'f{i}', x=x, y=-350 + (40 if abs(x) < 250 else 0))
        sk.slot(f'f{i}', b, f'flame{i % 2}')
        for r in ('flame0', 'flame1'):
            sk.attach(f'f{i}', r, y=110, scale=(1.1, 1.1))
        keys = [(0, (1, 0.1)), (0.25, (1, 1.1), 'out')]
        t, k = 0.4, 0
        while t <= dur:
            sy = (1.0, 1.18, 0.92, 1.1)[(k + i) % 4]
            keys.append((t, (1 + (sy - 1) * 0.3, sy), 'inout'))
            t += 0.14 + 0.02 * (i % 3)
            k += 1
        a.scale(b, keys)
        swaps = []
        t, k = 0, 0
        while t <= dur:
            swaps.append((round(t, 3), f'flame{(k + i) % 2}'))
            t += 0.21
            k += 1
        a.attachment(f'f{i}', swaps)
    rnd = Lcg(21)
    for i in range(10):
        b = sk.bone(f'e{i}', x=rnd.uniform(-440, 440), y=-320)
        sk.slot(f'e{i}', b, 'ember')
        sk.attach(f'e{i}', 'ember')
        period = rnd.uniform(1.4, 2.2)
        x0 = sk.bones[-1]['x']
        keys, colour = [], []
        t = rnd.uniform(0, 0.8)
        keys.append((0, (x0, -320)))
        while t < dur:
            keys += [(t, (x0, -320), 'stepped'), (t + 0.001, (x0, -320)),
                     (t + period, (x0 + rnd.uniform(-60, 60), rnd.uniform(0, 300)), 'out')]
            colour += [(t, 1.0), (t + period, 0.0)]
            t += period + 0.05
        a.translate(b, keys)
        a.rgba(f'e{i}', [(0, 0.0)] + colour)
    sk.write()


# --- showdown, death, tap hint ----------------------------------------------------------------------
def character_draw():
    sk = Skeleton('character_draw')
    for sign in ('rock', 'paper', 'scissors'):
        body, defs = block_svg_body(sign)
        sk.region(f'draw_block_{sign}', 150, 122, body.replace('blk_', 'dblk_'), defs.replace('blk_', 'dblk_'))
    sk.region('draw_spark', 120, 120, poly(star(60, 60, 58, 24, 8), '#fff08a', sw=6) +
              poly(star(60, 60, 30, 12, 8), WHITE, stroke=None))
    sk.region('draw_text', 200, 80, text(100, 58, 'DRAW!', 52, WHITE, sw=14))
    block = sk.bone('block')
    sk.slot('block', block, 'draw_block_rock')
    for sign in ('rock', 'paper', 'scissors'):
        sk.attach('block', f'draw_block_{sign}')
    spark = sk.bone('spark', x=-80)
    sk.slot('spark', spark)
    sk.attach('spark', 'draw_spark')
    label = sk.bone('label', y=92)
    sk.slot('label', label)
    sk.attach('label', 'draw_text')
    steps = (0.03, 0.09, 0.15, 0.21, 0.27, 0.33)
    for n in range(1, 7):
        sk.event(f'move{n}')
    for side, sx in (('left', -1), ('right', 1)):
        for sign in ('rock', 'scissors', 'paper'):
            a = sk.anim(f'draw_{side}_{sign}')
            a.attachment('block', [(0, f'draw_block_{sign}')])
            a.attachment('spark', [(0, 'draw_spark'), (0.3, None)])
            a.attachment('label', [(0, 'draw_text')])
            keys = [(0, (0, 0))]
            for i, t in enumerate(steps):
                keys.append((t, (sx * (14 if i % 2 == 0 else 0), 0)))
            keys.append((0.45, (0, 0)))
            a.translate(block, keys)
            a.translate(spark, [(0, (sx * 80, 0))])
            a.scale(spark, [(0, (0.2, 0.2)), (0.08, (1.2, 1.2), 'out'), (0.3, (0.3, 0.3), 'in')])
            a.rotate(spark, [(0, 0), (0.3, 90)])
            a.scale(label, [(0, (0.3, 0.3)), (0.1, (1.15, 1.15), 'out'), (0.18, (1, 1))])
            a.translate(label, [(0, (0, 80)), (0.45, (0, 104), 'out')])
            a.rgba('label', [(0, 1.0), (0.32, 1.0), (0.45, 0.0)])
            for i, t in enumerate(steps):
                a.event(t, f'move{i + 1}')
    sk.write()


def die():
    sk = Skeleton('die', pages=2)
    bolt = [(120, 0), (40, 380), (110, 380), (20, 760), (60, 760), (0, 960), (180, 560), (104, 560), (200, 180),
            (130, 180), (190, 0)]
    sk.region('die_bolt', 210, 970, poly([(x + 4, y + 4) for x, y in bolt], '#fff6a8', sw=8))
    sk.region('die_flash', 32, 32, '<rect width="32" height="32" fill="#ffffff"/>')
    ghost = ('M50,150 L50,70 Q50,10 100,10 Q150,10 150,70 L150,150 L133,136 L117,152 L100,136 L83,152 L67,136 Z')
    g = path(ghost, '#e9f2ff', sw=7)
    g += path('M70,66 l14,10 M84,66 l-14,10 M116,66 l14,10 M130,66 l-14,10', 'none', sw=6)
    g += f'<ellipse cx="100" cy="104" rx="12" ry="15" fill="{INK}"/>'
    sk.region('die_ghost', 200, 164, g, page=1)
    sk.region('die_smoke', 160, 110, puff_cloud(160, 110, '#6a6080', outline=INK, sw=8, seed=31, bumps=4), page=1)
    ash = f'<ellipse cx="90" cy="40" rx="84" ry="24" fill="{INK}" opacity="0.5"/>'
    ash += path('M30,40 Q90,-6 150,40 Z', '#3a3450', sw=6)
    ash += circle(70, 28, 5, '#ff7a1a', stroke=None) + circle(110, 32, 4, '#ff7a1a', stroke=None)
    sk.region('die_ash', 180, 66, ash, page=1)
    sk.region('die_ko', 300, 150, text(150, 116, 'K.O.!', 118, '#f2453a', sw=18), page=1)
    sk.event('die')
    flash = sk.bone('flash')
    sk.slot('flash', flash)
    sk.attach('flash', 'die_flash', scale=(31, 41))
    root = sk.bone('target', x=-194, y=-295)
    bolt_b = sk.bone('bolt', parent=root)
    sk.slot('bolt', bolt_b)
    sk.attach('bolt', 'die_bolt', x=100, y=480)
    ash_b = sk.bone('ash', parent=root, y=-100)
    sk.slot('ash', ash_b)
    sk.attach('ash', 'die_ash')
    smokes = []
    for i, (dx, dy) in enumerate(((-50, -40), (40, -20), (0, 10))):
        b = sk.bone(f'smoke{i}', parent=root, x=dx, y=dy)
        sk.slot(f'smoke{i}', b)
        sk.attach(f'smoke{i}', 'die_smoke')
        smokes.append((b, dx, dy))
    ghost_b = sk.bone('ghost', parent=root)
    sk.slot('ghost', ghost_b)
    sk.attach('ghost', 'die_ghost')
    ko = sk.bone('ko', parent=root, y=230)
    sk.slot('ko', ko)
    sk.attach('ko', 'die_ko')
    for side, tx in (('left', -194), ('right', 194)):
        a = sk.anim(f'die_{side}')
        a.translate(root, [(0, (tx, -295))])
        a.attachment('flash', [(0, 'die_flash'), (0.45, None)])
        a.rgba('flash', [(0, 0.0), (0.06, 0.85), (0.12, 0.2), (0.18, 0.7), (0.45, 0.0)])
        a.attachment('bolt', [(0, None), (0.04, 'die_bolt'), (0.1, None), (0.13, 'die_bolt'), (0.36, None)])
        a.scale(bolt_b, [(0, (1, 1)), (0.13, (1, 1)), (0.2, (1.25, 1)), (0.27, (1, 1))])
        a.attachment('ash', [(0, None), (0.12, 'die_ash')])
        a.scale(ash_b, [(0, (0.2, 0.2)), (0.12, (0.2, 0.2)), (0.3, (1, 1), 'back')])
        for i, (b, dx, dy) in enumerate(smokes):
            a.attachment(f'smoke{i}', [(0, None), (0.12, 'die_smoke'), (1.6, None)])
            a.translate(b, [(0, (dx, dy)), (0.12, (dx, dy)), (1.5, (dx * 1.6, dy + 120 + i * 20), 'out')])
            a.scale(b, [(0, (0.3, 0.3)), (0.12, (0.3, 0.3)), (0.4, (1.1, 1.1), 'out'), (1.5, (1.4, 1.4))])
            a.rgba(f'smoke{i}', [(0, 1.0), (0.8, 0.9), (1.5, 0.0)])
        a.attachment('ghost', [(0, None), (0.3, 'die_ghost'), (1.9, None)])
        a.translate(ghost_b, [(0, (0, 0)), (0.3, (0, 0)), (1.9, (0, 330), 'inout')])
        a.rgba('ghost', [(0, 0.0), (0.3, 0.0), (0.5, 1.0), (1.4, 1.0), (1.9, 0.0)])
        a.rotate(ghost_b, [(0, 0), (0.3, 0), (0.7, -8, 'inout'), (1.1, 8, 'inout'), (1.5, -6, 'inout'),
                           (1.9, 0)])
        a.attachment('ko', [(0, None), (0.2, 'die_ko'), (1.7, None)])
        a.scale(ko, [(0, (0.1, 0.1)), (0.2, (0.1, 0.1)), (0.42, (1, 1), 'back')])
        a.rgba('ko', [(0, 1.0), (1.3, 1.0), (1.7, 0.0)])
        a.event(0.13, 'die')
    sk.write()


def hand_body():
    """A white glove pointing down, fingertip at the bottom centre of a 130 x 170 box."""
    out = rrect(34, 6, 62, 30, 10, PAPER[0], sw=6)
    out += path('M30,34 L100,34 Q112,36 112,56 L112,92 Q112,112 92,116 L80,116 L80,150 Q80,166 65,166 '
                'Q50,166 50,150 L50,116 Q26,114 22,94 L18,62 Q16,40 30,34 Z', WHITE, sw=6)
    out += path('M22,70 Q6,74 8,92 Q12,106 28,104', WHITE, sw=6)
    out += path('M66,62 L66,96 M88,60 L88,96 M44,64 L44,94', 'none', stroke='#c9c2d6', sw=5)
    return out


def tap():
    sk = Skeleton('tap')
    sk.region('tap_hand', 130, 170, hand_body())
    sk.region('tap_ring', 120, 120, circle(60, 60, 52, 'none', stroke='#fff08a', sw=10))
    hands = []
    for i in range(2):
        b = sk.bone(f'h{i}', x=0, y=-500)
        rb = sk.bone(f'r{i}', x=0, y=-540)
        sk.slot(f'ring{i}', rb)
        sk.attach(f'ring{i}', 'tap_ring')
        sk.slot(f'hand{i}', b)
        sk.attach(f'hand{i}', 'tap_hand', y=85)
        hands.append((b, rb))
    phone = {'left': -238, 'center': 0, 'right': 238}
    pad = {'left': -318, 'center': 0, 'right': 318}
    period = 0.8

    def press(a, i, x, phase=0.0):
        b, rb = hands[i]
        t0 = phase
        a.attachment(f'hand{i}', [(0, 'tap_hand')])
        a.attachment(f'ring{i}', [(0, 'tap_ring')])
        a.translate(b, [(0, (x, -470)), (t0 + 0.25, (x, -470)), (t0 + 0.35, (x, -500), 'out'),
                        (t0 + 0.55, (x, -470), 'inout'), (period, (x, -470))])
        a.translate(rb, [(0, (x, -540))])
        a.scale(rb, [(0, (0.4, 0.4)), (t0 + 0.35, (0.4, 0.4)), (t0 + 0.75, (1.5, 1.5), 'out'), (period, (1.5, 1.5))])
        a.rgba(f'ring{i}', [(0, 0.0), (t0 + 0.34, 0.0), (t0 + 0.36, 1.0), (t0 + 0.75, 0.0), (period, 0.0)])

    def hide(a, i):
        a.attachment(f'hand{i}', [(0, None)])
        a.attachment(f'ring{i}', [(0, None)])

    for layout, xs, fever_x, suffix in ((phone, phone, 180, ''), (pad, pad, 240, '_ipad')):
        for key in ('left', 'right', 'center'):
            a = sk.anim(f'tap_normal_{key}{suffix}')
            press(a, 0, xs[key])
            hide(a, 1)
        a = sk.anim(f'tap_fever{suffix}')
        press(a, 0, -fever_x)
        press(a, 1, fever_x, 0.0)
    a = sk.anim('clear')
    hide(a, 0)
    hide(a, 1)
    sk.write()


# --- popups and overlays -------------------------------------------------------------------------
def continue_popup():
    sk = Skeleton('continue', pages=2)
    w, h = 560, 150
    banner = rrect(6, 16, w - 12, h - 22, 36, GREEN[1], sw=7) + rrect(6, 6, w - 12, h - 22, 36, GREEN[0], sw=7)
    banner += text(w / 2, 96, 'CONTINUE?', 74, WHITE, sw=16)
    sk.region('cont_banner', w, h, banner)
    s = 360
    dial = circle(s / 2, s / 2, s / 2 - 8, '#241540', sw=8)
    dial += circle(s / 2, s / 2, s / 2 - 30, '#3a2660', stroke=PURPLE[2], sw=4)
    for i in range(12):
        a = math.radians(i * 30)
        x1, y1 = s / 2 + (s / 2 - 22) * math.cos(a), s / 2 + (s / 2 - 22) * math.sin(a)
        x2, y2 = s / 2 + (s / 2 - 40) * math.cos(a), s / 2 + (s / 2 - 40) * math.sin(a)
        dial += path(f'M{f2(x1)},{f2(y1)} L{f2(x2)},{f2(y2)}', 'none', stroke='#fff08a', sw=6)
    sk.region('cont_dial', s, s, dial)
    sk.region('cont_hand', 44, 44, circle(22, 22, 17, '#f2453a', sw=5) + circle(16, 16, 5, WHITE, stroke=None))
    sk.region('cont_skull', 90, 80, circle(45, 36, 30, WHITE, sw=6) + rrect(30, 52, 30, 22, 5, WHITE, sw=5) +
              circle(34, 34, 8, INK, stroke=None) + circle(56, 34, 8, INK, stroke=None))
    for d in range(10):
        sk.region(f'cont_n{d}', 140, 200, text(70, 170, str(d), 190, '#fff08a', sw=20), page=1)
    banner_b = sk.bone('banner', y=300)
    dial_b = sk.bone('dial', y=40)
    hand_b = sk.bone('hand', parent=dial_b)
    num_b = sk.bone('num', parent=dial_b)
    for name, bone, reg in (('banner', banner_b, 'cont_banner'), ('dial', dial_b, 'cont_dial'),
                            ('hand', hand_b, 'cont_hand')):
        sk.slot(name, bone, reg)
        sk.attach(name, reg, y=(150 if name == 'hand' else 0))
    for name, dx in (('digit_l', -58), ('digit_c', 0), ('digit_r', 58)):
        sk.slot(name, num_b)
        for d in range(10):
            sk.attach(name, f'cont_n{d}', x=dx, y=-6)
    sk.slot('skull', num_b)
    sk.attach('skull', 'cont_skull', y=-6, scale=(1.6, 1.6))

    def pose_all(a, visible=True, banner_y=300, dial_scale=1.0):
        a.translate(banner_b, [(0, (0, banner_y))])
        a.scale(dial_b, [(0, (dial_scale, dial_scale))])
        for slot in ('banner', 'dial', 'hand'):
            a.attachment(slot, [(0, ('cont_' + slot) if visible else None)])
            a.rgba(slot, [(0, 1.0)])

    def digits(a, n):
        s_ = str(n)
        if n == 0:
            a.attachment('digit_l', [(0, None)])
            a.attachment('digit_r', [(0, None)])
            a.attachment('digit_c', [(0, 'cont_n0')])
        elif len(s_) == 2:
            a.attachment('digit_l', [(0, f'cont_n{s_[0]}')])
            a.attachment('digit_r', [(0, f'cont_n{s_[1]}')])
            a.attachment('digit_c', [(0, None)])
        else:
            a.attachment('digit_l', [(0, None)])
            a.attachment('digit_r', [(0, None)])
            a.attachment('digit_c', [(0, f'cont_n{s_}')])
        a.attachment('skull', [(0, None)])

    a = sk.anim('clear')
    pose_all(a, visible=False)
    for slot in ('digit_l', 'digit_c', 'digit_r', 'skull'):
        a.attachment(slot, [(0, None)])
    a = sk.anim('enter')
    pose_all(a)
    for slot in ('digit_l', 'digit_c', 'digit_r', 'skull'):
        a.attachment(slot, [(0, None)])
    a.translate(banner_b, [(0, (0, 760)), (0.35, (0, 300), 'back')])
    a.scale(dial_b, [(0, (0, 0)), (0.1, (0, 0)), (0.4, (1, 1), 'back')])
    a.rotate(hand_b, [(0, 0)])
    a = sk.anim('exit')
    pose_all(a)
    for slot in ('digit_l', 'digit_c', 'digit_r', 'skull'):
        a.attachment(slot, [(0, None)])
    a.translate(banner_b, [(0, (0, 300)), (0.3, (0, 760), 'in')])
    a.scale(dial_b, [(0, (1, 1)), (0.25, (0, 0), 'in')])
    for n in range(10, -1, -1):
        a = sk.anim(str(n))
        pose_all(a)
        digits(a, n)
        a.scale(num_b, [(0, (1.5, 1.5)), (0.2, (1, 1), 'out'), (0.85, (1, 1)), (1.0, (0.85, 0.85), 'in')])
        a.rotate(hand_b, [(0, 0), (1.0, -360)])
        for slot in ('digit_l', 'digit_c', 'digit_r'):
            a.rgba(slot, [(0, 1.0), (0.8, 1.0), (1.0, 0.3)])
        if n <= 3:
            a.rgba('dial', [(0, 'ff8080ff'), (0.3, 'ffffffff')])
    sk.write()


def boost():
    sk = Skeleton('boost_on')
    w, h = 520, 170
    banner = poly([(x, h / 2 + (y - h / 2) * 0.33) for x, y in star(w / 2, h / 2, 256, 214, 18)], PAPER[0], sw=7)
    banner += text(w / 2, h / 2 + 34, 'BOOST!', 100, '#fff08a', sw=18)
    sk.region('boost_banner', w, h, banner)
    rk = path('M20,60 Q20,20 80,14 L150,14 Q190,30 200,60 Q190,90 150,106 L80,106 Q20,100 20,60 Z', WHITE, sw=6)
    rk += circle(140, 60, 16, PAPER[2], sw=5)
    rk += path('M70,14 L50,-10 L100,14 Z M70,106 L50,130 L100,106 Z', ROCK[0], sw=5)
    rk += path('M20,40 L-10,60 L20,80 Z', '#ffc21f', sw=5)
    sk.region('boost_rocket', 220, 130, group(rk, tx=12, ty=6, sx=0.96))
    sk.region('boost_line', 300, 20, rrect(2, 4, 296, 12, 6, WHITE, stroke=None))
    ban = sk.bone('banner', y=150)
    sk.slot('banner', ban)
    sk.attach('banner', 'boost_banner')
    rocket = sk.bone('rocket', x=-500, y=-60)
    lines = []
    for i, y in enumerate((-120, -40, 40, 120, 200)):
        b = sk.bone(f'line{i}', y=y * 1.5)
        sk.slot(f'line{i}', b)
        sk.attach(f'line{i}', 'boost_line')
        lines.append(b)
    sk.slot('rocket', rocket)
    sk.attach('rocket', 'boost_rocket', rotation=20)
    for e in ('score_start', 'score_end'):
        sk.event(e)
    a = sk.anim('run')
    a.attachment('banner', [(0, 'boost_banner'), (3.3, None)])
    a.scale(ban, [(0, (0, 0)), (0.35, (1.1, 1.1), 'back'), (0.5, (1, 1)), (2.7, (1, 1)), (2.85, (1.15, 1.15)),
                  (3.1, (0, 0), 'in')])
    a.translate(ban, [(0, (0, 150)), (0.5, (0, 150)), (1.6, (0, 165), 'inout'), (2.7, (0, 150), 'inout')])
    a.attachment('rocket', [(0, 'boost_rocket'), (3.3, None)])
    a.translate(rocket, [(0, (-560, -340)), (0.5, (-560, -340)), (2.7, (560, 420), 'inout')])
    for i, b in enumerate(lines):
        a.attachment(f'line{i}', [(0, None), (0.5, 'boost_line'), (2.8, None)])
        keys = [(0, (700, 0))]
        t = 0.5 + i * 0.09
        y = (-120, -40, 40, 120, 200)[i] * 1.5
        while t < 2.8:
            keys += [(t, (700, y), 'stepped'), (t + 0.001, (700, y)), (t + 0.4, (-700, y))]
            t += 0.42
        a.translate(b, keys)
        a.rgba(f'line{i}', [(0, 0.7)])
    a.event(0.5, 'score_start')
    a.event(2.7, 'score_end')
    a = sk.anim('clear')
    for s_ in ['banner', 'rocket'] + [f'line{i}' for i in range(5)]:
        a.attachment(s_, [(0, None)])
    sk.write()


def vorlix():
    sk = Skeleton('vorlix_logo')
    colours = (ROCK, GOLD, SCISSORS, GREEN, PAPER, PURPLE)
    letters = 'VORLIX'
    for i, ch in enumerate(letters):
        base, dark, light = colours[i]
        body = rrect(6, 14, 108, 112, 24, dark, sw=7) + rrect(6, 6, 108, 108, 24, base, sw=7)
        body += rrect(16, 14, 88, 30, 12, light, stroke=None, extra='opacity="0.5"')
        body += text(60, 92, ch, 80, WHITE, sw=14)
        sk.region(f'logo_{ch}', 120, 130, body)
    sk.region('logo_games', 300, 60, text(150, 44, 'G A M E S', 40, WHITE, sw=0, stroke=None))
    sk.region('logo_shine', 60, 300, poly([(20, 0), (60, 0), (40, 300), (0, 300)], WHITE, stroke=None))
    a = sk.anim('run')
    for i, ch in enumerate(letters):
        x = -260 + i * 104
        b = sk.bone(f'l{i}', x=x, y=40)
        sk.slot(f'l{i}', b, f'logo_{ch}')
        sk.attach(f'l{i}', f'logo_{ch}')
        t0 = 0.15 + i * 0.12
        a.translate(b, [(0, (x, 900)), (t0, (x, 900)), (t0 + 0.35, (x, 40), 'back')])
        a.rotate(b, [(0, 20 - 8 * i), (t0, 20 - 8 * i), (t0 + 0.35, 0, 'out'), (2.2, 0), (2.3, -6),
                     (2.45, 6), (2.6, 0)])
        a.scale(b, [(0, (1, 1)), (t0 + 0.3, (1, 1)), (t0 + 0.38, (1.15, 0.85)), (t0 + 0.5, (1, 1), 'out')])
    g = sk.bone('games', y=-80)
    sk.slot('games', g, 'logo_games')
    sk.attach('games', 'logo_games')
    a.rgba('games', [(0, 0.0), (1.2, 0.0), (1.7, 1.0)])
    a.translate(g, [(0, (0, -110)), (1.2, (0, -110)), (1.7, (0, -80), 'out')])
    sh = sk.bone('shine', x=-420, y=40, rotation=-20)
    sk.slot('shine', sh, 'logo_shine', 0.6)
    sk.attach('shine', 'logo_shine')
    a.translate(sh, [(0, (-460, 40)), (1.6, (-460, 40)), (2.2, (460, 40), 'inout'), (3.0, (460, 40))])
    a.rgba('shine', [(0, 0.0), (1.6, 0.0), (1.65, 0.6), (2.15, 0.6), (2.2, 0.0), (3.0, 0.0)])
    sk.write()


def powder():
    sk = Skeleton('get_powder')
    cols = ('#ffc21f', '#ff4f9a', '#3d8bff', '#5ee04a', '#ffffff', '#b9a2ff')
    for i, c in enumerate(cols):
        sk.region(f'powder_{i}', 40, 40, poly(star(20, 20, 18, 7, 4 + (i % 2)), c, sw=4))
    a = sk.anim('run')
    period = 2.0
    rnd = Lcg(5)
    for i in range(18):
        ang = math.radians(i * 20 + rnd.uniform(-6, 6))
        b = sk.bone(f'p{i}')
        sk.slot(f'p{i}', b, f'powder_{i % 6}')
        sk.attach(f'p{i}', f'powder_{i % 6}')
        d0, d1 = rnd.uniform(150, 200), rnd.uniform(280, 380)
        off = (i % 3) * period / 3
        x0, y0 = d0 * math.cos(ang), d0 * math.sin(ang) + 20
        x1, y1 = d1 * math.cos(ang), d1 * math.sin(ang) + 20
        keys = [(0, (x0 + (x1 - x0) * off / period, y0 + (y1 - y0) * off / period)),
                (period - off, (x1, y1), 'stepped'), (period - off + 0.001, (x0, y0)), (period, (
                    x0 + (x1 - x0) * off / period, y0 + (y1 - y0) * off / period))]
        if off == 0:
            keys = [(0, (x0, y0)), (period, (x1, y1), 'out')]
        a.translate(b, keys)
        a.rotate(b, [(0, 0), (period, 360 if i % 2 else -360)])
        alpha = [(0, 1 - off / period), (period - off, 0.0, 'stepped'), (period - off + 0.001, 1.0),
                 (period, 1 - off / period)] if off else [(0, 1.0), (period, 0.0)]
        a.rgba(f'p{i}', alpha)
    sk.write()


def generate():
    cloud()
    cloud_dark()
    fever_bg()
    fever_fire()
    character_draw()
    die()
    tap()
    continue_popup()
    boost()
    vorlix()
    powder()
