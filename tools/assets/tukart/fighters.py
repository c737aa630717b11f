"""The playable fighters: a parametric chibi martial artist drawn in poses, and its styles.

A fighter faces right (towards the block column when it stands on the left; the game mirrors
it on the right). Limbs are thick round strokes drawn twice, ink first and colour on top, so
every part carries the same heavy outline. Frames are FRAME_W x FRAME_H with the feet on
GROUND; the figure is about 235 points tall, which reads as a silhouette at play size.
"""
import math

from .common import INK, WHITE, circle, path, poly, group, f2, rrect, star

FRAME_W, FRAME_H = 250, 260
GROUND = 250
LIMB = 26          # arm and leg thickness, without the outline
OUT = 6            # outline width


def _pl(points):
    return 'M' + ' L'.join(f'{f2(x)},{f2(y)}' for x, y in points)


def limb(points, colour, width=LIMB):
    d = _pl(points)
    return (path(d, 'none', stroke=INK, sw=width + 2 * OUT) +
            path(d, 'none', stroke=colour, sw=width))


def fist(x, y, skin, r=15, glove=None):
    c = glove or skin
    out = circle(x, y, r, c, sw=OUT)
    out += path(f'M{f2(x - r * 0.2)},{f2(y - r * 0.75)} L{f2(x - r * 0.2)},{f2(y + r * 0.2)}', 'none',
                sw=3.5)
    return out


def foot(x, y, colour, facing=1):
    return path(f'M{f2(x - 16 * facing)},{f2(y)} Q{f2(x - 16 * facing)},{f2(y - 18)} {f2(x + 2 * facing)},'
                f'{f2(y - 18)} Q{f2(x + 22 * facing)},{f2(y - 14)} {f2(x + 24 * facing)},{f2(y)} Z',
                colour, sw=OUT)


# --- poses ----------------------------------------------------------------------------------
# Each pose gives joint positions (x right, y down) for the figure's reference skeleton.
def pose(name):
    p = dict(hip=(112, 168), chest=(118, 118), head=(126, 68), tilt=0,
             back_leg=[(100, 172), (74, 204), (60, 236)], back_foot=(58, 248),
             front_leg=[(126, 172), (156, 200), (166, 236)], front_foot=(168, 248),
             back_arm=[(104, 110), (98, 144), (128, 140)], front_arm=[(134, 108), (156, 140), (176, 124)],
             swoosh=False)
    if name == 'idle2':
        p.update(hip=(112, 172), chest=(117, 123), head=(125, 73),
                 back_leg=[(100, 176), (72, 206), (60, 236)], front_leg=[(126, 176), (158, 203), (166, 236)],
                 back_arm=[(103, 115), (96, 149), (126, 147)], front_arm=[(133, 113), (156, 146), (176, 131)])
    elif name == 'attack1':
        p.update(hip=(106, 170), chest=(104, 120), head=(108, 70), tilt=-6,
                 back_leg=[(94, 174), (70, 206), (56, 236)], back_foot=(54, 248),
                 front_leg=[(120, 174), (150, 202), (162, 236)], front_foot=(164, 248),
                 back_arm=[(94, 112), (112, 132), (138, 118)], front_arm=[(114, 112), (92, 136), (78, 116)])
    elif name == 'attack2':
        p.update(hip=(122, 170), chest=(138, 122), head=(150, 74), tilt=8,
                 back_leg=[(110, 174), (76, 206), (50, 238)], back_foot=(46, 248),
                 front_leg=[(134, 174), (170, 198), (184, 236)], front_foot=(188, 248),
                 back_arm=[(124, 116), (112, 146), (130, 156)], front_arm=[(152, 112), (190, 112), (226, 110)],
                 swoosh=True)
    elif name == 'attack3':
        p.update(hip=(118, 170), chest=(128, 120), head=(138, 71), tilt=4,
                 back_leg=[(106, 174), (76, 206), (54, 237)], back_foot=(52, 248),
                 front_leg=[(130, 174), (164, 200), (176, 236)], front_foot=(180, 248),
                 back_arm=[(116, 112), (106, 144), (130, 146)], front_arm=[(144, 110), (176, 122), (200, 112)])
    return p


# --- styles ----------------------------------------------------------------------------------
STYLES = {
    'kenta': dict(skin='#ffcf9e', top='#f4f2ff', top_dark='#c7c3e6', legs='#f4f2ff', belt='#1b1030',
                  sleeves='#f4f2ff', hair='spiky', hair_col='#2a1a3a', band='#f2453a', shoes='#ffcf9e'),
    'mei': dict(skin='#ffdcb8', top='#25c9c0', top_dark='#0f7f86', legs='#17555e', belt='#ffc21f',
                sleeves='#ffdcb8', hair='buns', hair_col='#3a2218', band=None, ribbon='#ff4f9a',
                shoes='#ff4f9a'),
    'goro': dict(skin='#e9a46c', top='#ff8a1f', top_dark='#c24f00', legs='#c24f00', belt='#7b21c4',
                 sleeves='#e9a46c', hair='bald', hair_col=None, band=None, beard='#6a4a3a', beads=True,
                 big=True, shoes='#6a4a3a'),
    'jin': dict(skin='#ffcf9e', top='#2d3150', top_dark='#1b1e36', legs='#2d3150', belt='#f2453a',
                sleeves='#2d3150', hair='hood', hair_col='#2d3150', band='#f2453a', mask='#2d3150',
                shoes='#1b1e36', gloves='#1b1e36'),
    'rosa': dict(skin='#d99a6c', top='#3cc45a', top_dark='#23962a', legs='#3cc45a', belt='#ffc21f',
                 sleeves='#d99a6c', hair='lucha', hair_col='#ff4f9a', band=None, shoes='#ff4f9a',
                 gloves='#ffc21f', cape='#ff4f9a'),
    'blaze': dict(skin='#ffcf9e', top='#3a2660', top_dark='#241540', legs='#3d6dd8', belt='#c9c2d6',
                  sleeves='#3a2660', hair='mohawk', hair_col='#ff3d2e', band=None, shoes='#1b1030',
                  gloves='#f2453a'),
    'panda': dict(skin='#ffffff', top='#ffffff', top_dark='#c9c9de', legs='#26223a', belt='#f2453a',
                  sleeves='#26223a', hair='panda', hair_col='#26223a', band=None, shoes='#26223a',
                  gloves='#26223a', vest='#f2453a'),
    'unit7': dict(skin='#c9d2e6', top='#8a96b8', top_dark='#5c6890', legs='#5c6890', belt='#ffc21f',
                  sleeves='#c9d2e6', hair='robot', hair_col='#25e8ff', band=None, shoes='#3a4260',
                  gloves='#3a4260'),
    'oni': dict(skin='#e5473b', top='#3a2660', top_dark='#241540', legs='#ffc21f', belt='#1b1030',
                sleeves='#e5473b', hair='oni', hair_col='#f4f2ff', band=None, shoes='#1b1030',
                stripes=True),
}


def _eyes(hx, hy, r, style, angry=True):
    out = ''
    if style.get('hair') == 'robot':
        out += rrect(hx - r * 0.55, hy - r * 0.28, r * 1.35, r * 0.5, r * 0.25, '#25e8ff', sw=4)
        out += rrect(hx - r * 0.35, hy - r * 0.2, r * 0.5, r * 0.14, 3, WHITE, stroke=None,
                     extra='opacity="0.8"')
        return out
    for ex, big in ((hx + r * 0.18, False), (hx + r * 0.6, True)):
        ew, eh = (r * 0.13, r * 0.21) if big else (r * 0.11, r * 0.18)
        out += f'<ellipse cx="{f2(ex)}" cy="{f2(hy)}" rx="{f2(ew)}" ry="{f2(eh)}" fill="{INK}"/>'
        out += circle(ex + ew * 0.3, hy - eh * 0.4, ew * 0.42, WHITE, stroke=None)
        if angry:
            out += path(f'M{f2(ex - ew * 2.0)},{f2(hy - r * 0.42)} L{f2(ex + ew * 1.8)},{f2(hy - r * 0.24)}',
                        'none', sw=7)
    return out


def head(hx, hy, style, tilt=0, r=42):
    """The head centred on (hx, hy), looking right, with hair, headgear and face."""
    s = style
    skin = s['skin']
    hair, hc = s['hair'], s['hair_col']
    back, front = '', ''
    # behind the head: hair masses, headband tails, horns, ears
    if s.get('band'):
        back += path(f'M{f2(hx - r * 0.8)},{f2(hy - r * 0.35)} Q{f2(hx - r * 1.6)},{f2(hy - r * 0.7)} '
                     f'{f2(hx - r * 2.0)},{f2(hy - r * 0.15)} Q{f2(hx - r * 1.5)},{f2(hy - r * 0.25)} '
                     f'{f2(hx - r * 0.8)},{f2(hy - r * 0.1)} Z', s['band'], sw=5)
        back += path(f'M{f2(hx - r * 0.8)},{f2(hy - r * 0.25)} Q{f2(hx - r * 1.4)},{f2(hy + r * 0.1)} '
                     f'{f2(hx - r * 1.8)},{f2(hy + r * 0.45)} Q{f2(hx - r * 1.3)},{f2(hy + r * 0.25)} '
                     f'{f2(hx - r * 0.75)},{f2(hy + r * 0.0)} Z', s['band'], sw=5)
    if hair == 'spiky':
        pts = []
        for i, a in enumerate(range(150, 390, 24)):
            rr = r * (1.45 if i % 2 == 0 else 0.95)
            pts.append((hx - r * 0.1 + rr * math.cos(math.radians(a)),
                        hy - r * 0.05 + rr * math.sin(math.radians(a)) * 0.95))
        back += poly(pts, hc, sw=OUT)
    elif hair == 'buns':
        for bx, by in ((hx - r * 0.7, hy - r * 0.85), (hx + r * 0.45, hy - r * 1.0)):
            back += circle(bx, by, r * 0.42, hc, sw=OUT)
            back += path(f'M{f2(bx - r * 0.3)},{f2(by + r * 0.3)} l{f2(r * 0.25)},{f2(r * 0.18)} '
                         f'l{f2(r * 0.25)},{f2(-r * 0.2)}', s['ribbon'], sw=4)
    elif hair == 'oni':
        pts = []
        for i, a in enumerate(range(120, 420, 20)):
            rr = r * (1.4 if i % 2 == 0 else 1.02)
            pts.append((hx - r * 0.15 + rr * math.cos(math.radians(a)), hy + rr * math.sin(math.radians(a))))
        back += poly(pts, hc, sw=OUT)
        for hxo, lean in ((-0.35, -1), (0.45, 1)):
            bx = hx + r * hxo
            back += path(f'M{f2(bx - 9)},{f2(hy - r * 0.75)} Q{f2(bx + lean * 4)},{f2(hy - r * 1.9)} '
                         f'{f2(bx + lean * 20)},{f2(hy - r * 1.75)} Q{f2(bx + 6)},{f2(hy - r * 1.2)} '
                         f'{f2(bx + 11)},{f2(hy - r * 0.75)} Z', '#fff4dc', sw=5)
    elif hair == 'panda':
        for ex in (hx - r * 0.62, hx + r * 0.55):
            back += circle(ex, hy - r * 0.82, r * 0.34, hc, sw=OUT)
    elif hair == 'mohawk':
        pts = [(hx - r * 0.9, hy - r * 0.2)]
        for i in range(6):
            t = i / 5
            x = hx - r * 0.85 + t * r * 1.5
            pts += [(x + r * 0.12, hy - r * (1.85 - 0.35 * abs(t - 0.4))), (x + r * 0.26, hy - r * 0.8)]
        pts.append((hx + r * 0.7, hy - r * 0.5))
        back += poly(pts, hc, sw=OUT)
    elif hair == 'robot':
        back += path(f'M{f2(hx - r * 0.1)},{f2(hy - r * 0.9)} L{f2(hx - r * 0.25)},{f2(hy - r * 1.55)}', 'none',
                     sw=5)
        back += circle(hx - r * 0.25, hy - r * 1.6, 8, '#ff4f6d', sw=4)
    # the head itself
    if hair == 'robot':
        face = rrect(hx - r * 0.98, hy - r * 0.92, r * 1.96, r * 1.8, r * 0.55, skin, sw=OUT)
        face += rrect(hx - r * 0.98, hy + r * 0.35, r * 1.96, r * 0.5, r * 0.3, '#8a96b8', stroke=None,
                      extra='opacity="0.5"')
        face += rrect(hx - r * 0.98, hy - r * 0.92, r * 1.96, r * 1.8, r * 0.55, 'none', sw=OUT)
        face += circle(hx - r * 0.7, hy + r * 0.1, 6, '#5c6890', sw=3)
    else:
        face = circle(hx, hy, r, skin, sw=OUT)
        # ear at the back of the head
        if hair not in ('panda', 'hood', 'lucha'):
            face += path(f'M{f2(hx - r * 0.42)},{f2(hy - r * 0.05)} q{f2(-r * 0.22)},{f2(r * 0.08)} '
                         f'{f2(-r * 0.02)},{f2(r * 0.34)}', 'none', sw=4.5)
    # hair and headgear in front of the face
    if hair == 'spiky':
        front += path(f'M{f2(hx - r)},{f2(hy - r * 0.1)} Q{f2(hx - r * 0.6)},{f2(hy - r * 1.25)} '
                      f'{f2(hx + r * 0.5)},{f2(hy - r * 0.95)} L{f2(hx + r * 0.25)},{f2(hy - r * 0.55)} '
                      f'L{f2(hx + r * 0.05)},{f2(hy - r * 0.78)} L{f2(hx - r * 0.2)},{f2(hy - r * 0.45)} '
                      f'L{f2(hx - r * 0.5)},{f2(hy - r * 0.6)} Q{f2(hx - r * 0.7)},{f2(hy - r * 0.1)} '
                      f'{f2(hx - r * 0.78)},{f2(hy + r * 0.3)} Z', hc, sw=OUT)
    elif hair == 'buns':
        front += path(f'M{f2(hx - r * 1.02)},{f2(hy + r * 0.25)} Q{f2(hx - r * 1.05)},{f2(hy - r * 1.1)} '
                      f'{f2(hx + r * 0.35)},{f2(hy - r * 1.0)} Q{f2(hx + r * 0.95)},{f2(hy - r * 0.75)} '
                      f'{f2(hx + r * 0.95)},{f2(hy - r * 0.35)} Q{f2(hx + r * 0.3)},{f2(hy - r * 0.75)} '
                      f'{f2(hx - r * 0.3)},{f2(hy - r * 0.45)} Q{f2(hx - r * 0.65)},{f2(hy - r * 0.1)} '
                      f'{f2(hx - r * 0.6)},{f2(hy + r * 0.35)} Z', hc, sw=OUT)
    elif hair == 'bald':
        front += path(f'M{f2(hx - r * 0.45)},{f2(hy - r * 0.65)} Q{f2(hx)},{f2(hy - r * 0.95)} '
                      f'{f2(hx + r * 0.35)},{f2(hy - r * 0.7)}', 'none', stroke='#ffffff', sw=5,
                      extra='opacity="0.6"')
        for i in range(3):
            front += circle(hx - r * 0.15 + i * r * 0.18, hy - r * 0.62 + abs(i - 1) * 3, 3.2, '#8a4a2a',
                            stroke=None)
    elif hair == 'hood':
        front += path(f'M{f2(hx - r * 1.08)},{f2(hy + r * 0.6)} Q{f2(hx - r * 1.2)},{f2(hy - r * 1.2)} '
                      f'{f2(hx + r * 0.2)},{f2(hy - r * 1.08)} Q{f2(hx + r * 1.1)},{f2(hy - r * 0.9)} '
                      f'{f2(hx + r * 1.02)},{f2(hy - r * 0.25)} L{f2(hx - r * 0.25)},{f2(hy - r * 0.25)} '
                      f'L{f2(hx - r * 0.4)},{f2(hy + r * 0.65)} Z', hc, sw=OUT)
        front += path(f'M{f2(hx - r * 0.5)},{f2(hy + r * 0.2)} L{f2(hx + r * 1.02)},{f2(hy + r * 0.2)} '
                      f'Q{f2(hx + r * 0.9)},{f2(hy + r * 0.95)} {f2(hx + r * 0.05)},{f2(hy + r * 1.0)} '
                      f'Q{f2(hx - r * 0.5)},{f2(hy + r * 0.9)} {f2(hx - r * 0.5)},{f2(hy + r * 0.2)} Z',
                      s['mask'], sw=OUT)
        front += rrect(hx - r * 1.0, hy - r * 0.52, r * 2.0, r * 0.26, 5, s['band'], sw=4.5)
    elif hair == 'lucha':
        front += circle(hx, hy, r, hc, sw=OUT)
        front += path(f'M{f2(hx - r * 0.1)},{f2(hy - r * 0.98)} L{f2(hx + r * 0.12)},{f2(hy - r * 0.2)} '
                      f'L{f2(hx + r * 0.95)},{f2(hy - r * 0.45)}', 'none', stroke='#ffc21f', sw=7)
        front += path(f'M{f2(hx + r * 0.05)},{f2(hy + r * 0.3)} Q{f2(hx + r * 0.55)},{f2(hy + r * 0.95)} '
                      f'{f2(hx + r * 0.98)},{f2(hy + r * 0.25)} Z', skin, sw=4.5)
        front += poly(star(hx - r * 0.45, hy + r * 0.05, r * 0.32, r * 0.14), '#ffc21f', sw=3.5)
    elif hair == 'panda':
        for ex in (hx + r * 0.12, hx + r * 0.58):
            front += f'<ellipse cx="{f2(ex)}" cy="{f2(hy + 2)}" rx="{f2(r * 0.27)}" ry="{f2(r * 0.36)}" ' \
                     f'fill="{hc}" transform="rotate(-20 {f2(ex)} {f2(hy)})"/>'
        front += f'<ellipse cx="{f2(hx + r * 0.72)}" cy="{f2(hy + r * 0.42)}" rx="{f2(r * 0.14)}" ' \
                 f'ry="{f2(r * 0.1)}" fill="{INK}"/>'
    elif hair == 'mohawk':
        front += path(f'M{f2(hx - r * 0.95)},{f2(hy - r * 0.1)} Q{f2(hx - r * 0.9)},{f2(hy - r * 0.7)} '
                      f'{f2(hx - r * 0.5)},{f2(hy - r * 0.85)}', 'none', stroke='#c9a88a', sw=4)
        front += circle(hx - r * 0.38, hy + r * 0.45, 4, '#ffc21f', sw=2.5)
    elif hair == 'oni':
        front += path(f'M{f2(hx - r * 0.9)},{f2(hy - r * 0.2)} Q{f2(hx - r * 0.4)},{f2(hy - r * 1.15)} '
                      f'{f2(hx + r * 0.9)},{f2(hy - r * 0.55)} L{f2(hx + r * 0.45)},{f2(hy - r * 0.5)} '
                      f'L{f2(hx + r * 0.25)},{f2(hy - r * 0.72)} L{f2(hx - r * 0.05)},{f2(hy - r * 0.45)} '
                      f'L{f2(hx - r * 0.35)},{f2(hy - r * 0.62)} Z', hc, sw=OUT)
    if s.get('band') and hair == 'spiky':
        front += path(f'M{f2(hx - r * 0.95)},{f2(hy - r * 0.38)} Q{f2(hx)},{f2(hy - r * 0.62)} '
                      f'{f2(hx + r * 0.98)},{f2(hy - r * 0.3)} L{f2(hx + r * 0.99)},{f2(hy - r * 0.06)} '
                      f'Q{f2(hx)},{f2(hy - r * 0.38)} {f2(hx - r * 0.98)},{f2(hy - r * 0.12)} Z', s['band'], sw=4.5)
    eyes = _eyes(hx, hy + r * 0.05, r, s)
    mouth = ''
    if hair not in ('hood', 'robot'):
        if hair == 'oni':
            mouth = path(f'M{f2(hx + r * 0.25)},{f2(hy + r * 0.5)} L{f2(hx + r * 0.85)},{f2(hy + r * 0.45)}', 'none',
                         sw=4.5)
            mouth += poly([(hx + r * 0.35, hy + r * 0.48), (hx + r * 0.42, hy + r * 0.68), (hx + r * 0.5, hy + r * 0.47)],
                          WHITE, sw=2.5)
        elif hair != 'panda':
            mouth = path(f'M{f2(hx + r * 0.35)},{f2(hy + r * 0.52)} Q{f2(hx + r * 0.6)},{f2(hy + r * 0.42)} '
                         f'{f2(hx + r * 0.82)},{f2(hy + r * 0.5)}', 'none', sw=4.5)
        else:
            mouth = path(f'M{f2(hx + r * 0.55)},{f2(hy + r * 0.55)} q{f2(r * 0.1)},{f2(r * 0.1)} {f2(r * 0.2)},0',
                         'none', sw=4)
    if s.get('beard'):
        mouth += path(f'M{f2(hx - r * 0.35)},{f2(hy + r * 0.35)} Q{f2(hx - r * 0.1)},{f2(hy + r * 1.5)} '
                      f'{f2(hx + r * 0.55)},{f2(hy + r * 1.35)} Q{f2(hx + r * 1.0)},{f2(hy + r * 0.9)} '
                      f'{f2(hx + r * 0.95)},{f2(hy + r * 0.4)} Q{f2(hx + r * 0.6)},{f2(hy + r * 0.65)} '
                      f'{f2(hx + r * 0.3)},{f2(hy + r * 0.45)} Z', s['beard'], sw=5)
    return group(back + face + front + eyes + mouth, extra=f'transform="rotate({f2(tilt)} {f2(hx)} {f2(hy)})"')


def torso(p, s):
    (hx, hy), (cx, cy) = p['hip'], p['chest']
    wide = 1.25 if s.get('big') else 1.0
    sh = 34 * wide
    hw = 26 * wide
    d = (f'M{f2(cx - sh)},{f2(cy - 12)} Q{f2(cx)},{f2(cy - 24)} {f2(cx + sh)},{f2(cy - 12)} '
         f'L{f2(hx + hw)},{f2(hy + 4)} Q{f2(hx)},{f2(hy + 14)} {f2(hx - hw)},{f2(hy + 4)} Z')
    out = ''
    if s.get('cape'):
        out += path(f'M{f2(cx - sh + 4)},{f2(cy - 10)} Q{f2(cx - 70)},{f2(hy - 10)} {f2(cx - 78)},{f2(hy + 40)} '
                    f'L{f2(cx - 30)},{f2(hy + 20)} Z', s['cape'], sw=OUT)
    out += path(d, s['top'], sw=OUT)
    # gi lapels or vest detail
    if s['hair'] in ('robot',):
        out += circle(cx + 4, cy + 10, 10, '#25e8ff', sw=4)
    elif s.get('vest'):
        out += path(f'M{f2(cx - sh + 6)},{f2(cy - 8)} L{f2(hx - hw + 6)},{f2(hy)} L{f2(hx - 6)},{f2(hy + 6)} '
                    f'L{f2(cx - 4)},{f2(cy - 18)} Z', s['vest'], sw=4)
    elif s['hair'] == 'mohawk':
        out += path(f'M{f2(cx - 6)},{f2(cy - 20)} L{f2(hx + 4)},{f2(hy + 6)}', 'none', stroke='#c9c2d6', sw=4)
        out += poly(star(cx + 14, cy + 12, 10, 4.5), '#ffc21f', sw=3)
    else:
        out += path(f'M{f2(cx - 18)},{f2(cy - 20)} L{f2(cx + 8)},{f2(cy + 18)} L{f2(cx + 20)},{f2(cy - 20)}',
                    'none', stroke=s['top_dark'], sw=5)
        out += path(f'M{f2(cx - 18)},{f2(cy - 20)} L{f2(cx + 8)},{f2(cy + 18)} L{f2(cx + 20)},{f2(cy - 20)}',
                    'none', sw=2.5)
    if s.get('beads'):
        for i in range(7):
            a = math.radians(200 - i * 30)
            out += circle(cx + 4 + 24 * math.cos(a) * 0.9, cy - 4 - 14 * math.sin(a), 5, '#7b21c4', sw=2.5)
    # shading on the back half and the belt
    out += path(f'M{f2(cx - sh)},{f2(cy - 12)} L{f2(hx - hw)},{f2(hy + 4)} L{f2(hx - hw + 14)},{f2(hy + 6)} '
                f'L{f2(cx - sh + 16)},{f2(cy - 8)} Z', s['top_dark'], stroke=None, extra='opacity="0.6"')
    by = hy - 8
    out += path(f'M{f2(hx - hw - 2)},{f2(by)} Q{f2(hx)},{f2(by + 10)} {f2(hx + hw + 2)},{f2(by)} '
                f'L{f2(hx + hw + 2)},{f2(by + 14)} Q{f2(hx)},{f2(by + 24)} {f2(hx - hw - 2)},{f2(by + 14)} Z',
                s['belt'], sw=4.5)
    if s['hair'] not in ('robot', 'panda'):
        out += path(f'M{f2(hx - 10)},{f2(by + 16)} l-12,22 M{f2(hx - 6)},{f2(by + 16)} l4,24', 'none',
                    stroke=INK, sw=11)
        out += path(f'M{f2(hx - 10)},{f2(by + 16)} l-12,22 M{f2(hx - 6)},{f2(by + 16)} l4,24', 'none',
                    stroke=s['belt'], sw=5)
    return out


def legs_svg(p, s, which):
    pts = p[which + '_leg']
    fx, fy = p[which + '_foot']
    out = limb(pts[:2] + [(fx - 4, fy - 14)], s['legs'], LIMB + (6 if s.get('big') else 2))
    if s.get('stripes'):
        for t in (0.35, 0.65):
            x = pts[0][0] + (pts[1][0] - pts[0][0]) * t
            y = pts[0][1] + (pts[1][1] - pts[0][1]) * t
            out += path(f'M{f2(x - 10)},{f2(y - 6)} l16,10', 'none', stroke=INK, sw=5)
    out += foot(fx, fy - 2, s['shoes'])
    return out


def arm_svg(p, s, which):
    pts = p[which + '_arm']
    out = limb(pts[:2] + [pts[2]], s['sleeves'], LIMB - 2)
    if s['sleeves'] != s['skin'] and s['hair'] not in ('panda', 'robot', 'hood'):
        # bare forearm below a sleeve
        mx = (pts[1][0] + pts[2][0]) / 2
        my = (pts[1][1] + pts[2][1]) / 2
        out += limb([(mx, my), pts[2]], s['skin'], LIMB - 6)
    out += fist(pts[2][0], pts[2][1], s['skin'], r=16 if s.get('big') else 15, glove=s.get('gloves'))
    return out


def fighter_svg_body(style_id, pose_name):
    s = STYLES[style_id]
    p = pose(pose_name)
    hx, hy = p['head']
    out = ''
    # ground shadow
    out += f'<ellipse cx="{f2(p["hip"][0])}" cy="{GROUND - 2}" rx="78" ry="9" fill="{INK}" opacity="0.35"/>'
    out += arm_svg(p, s, 'back')
    out += legs_svg(p, s, 'back')
    out += torso(p, s)
    out += legs_svg(p, s, 'front')
    out += head(hx, hy, s, p['tilt'], r=46 if s.get('big') else 44)
    if p['swoosh']:
        fx, fy = p['front_arm'][2]
        for i, dy in enumerate((-14, 0, 14)):
            out += path(f'M{f2(fx - 40 - i * 8)},{f2(fy + dy)} L{f2(fx - 86 - i * 12)},{f2(fy + dy)}', 'none',
                        stroke=WHITE, sw=6, extra='opacity="0.9"')
        out += poly(star(fx + 8, fy, 24, 10, 8), '#fff08a', sw=4)
    out += arm_svg(p, s, 'front')
    return out


def portrait_body(style_id, size=130):
    """A round badge with the fighter's head, for credits and menus."""
    s = STYLES[style_id]
    r = size / 2 - 4
    out = circle(size / 2, size / 2, r, '#ffe67a', sw=OUT)
    out += circle(size / 2, size / 2, r - 9, '#7b4cff', stroke=None)
    clip = f'<clipPath id="pc_{style_id}"><circle cx="{f2(size / 2)}" cy="{f2(size / 2)}" r="{f2(r - 9)}"/></clipPath>'
    inner = head(size / 2 - 4, size / 2 + 12, s, 0, r=size * 0.29)
    out += f'<g clip-path="url(#pc_{style_id})">{inner}</g>'
    out += circle(size / 2, size / 2, r - 9, 'none', sw=4)
    return out, clip
