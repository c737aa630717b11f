"""Small pictograms for the round menu buttons, centred on (0, 0) in a 100 x 100 box."""
import math

from .common import INK, WHITE, circle, path, poly, rrect, star

S = 6


def gear(col=WHITE):
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 38 if i % 2 == 0 else 29
        a2 = a + math.radians(11.25 if i % 2 == 0 else -11.25)
        pts += [(r * math.cos(a), r * math.sin(a)), (r * math.cos(a2), r * math.sin(a2))]
    return poly(pts, col, sw=S) + circle(0, 0, 12, INK, stroke=None) + circle(0, 0, 12, 'none', sw=S)


def back_arrow(col=WHITE):
    return path('M-36,0 L-4,-30 L-4,-14 C20,-14 36,-4 36,24 C28,10 16,8 -4,8 L-4,28 Z', col, sw=S)


def cross(col=WHITE):
    d = 'M-28,-16 L-16,-28 L0,-12 L16,-28 L28,-16 L12,0 L28,16 L16,28 L0,12 L-16,28 L-28,16 L-12,0 Z'
    return path(d, col, sw=S)


def pause(col=WHITE):
    return rrect(-26, -30, 18, 60, 5, col, sw=S) + rrect(8, -30, 18, 60, 5, col, sw=S)


def speaker(col=WHITE):
    out = path('M-34,-12 L-18,-12 L2,-30 L2,30 L-18,12 L-34,12 Z', col, sw=S)
    out += path('M14,-14 Q24,0 14,14', 'none', stroke=INK, sw=S + 6) + path('M14,-14 Q24,0 14,14', 'none',
                                                                         stroke=col, sw=S)
    out += path('M24,-26 Q42,0 24,26', 'none', stroke=INK, sw=S + 6) + path('M24,-26 Q42,0 24,26', 'none',
                                                                         stroke=col, sw=S)
    return out


def phone_vibrate(col=WHITE):
    out = rrect(-16, -32, 32, 64, 8, col, sw=S)
    out += rrect(-9, -22, 18, 36, 3, '#93c4ff', sw=3)
    for sx in (-1, 1):
        x = 26 * sx
        out += path(f'M{x},-20 l{6 * sx},8 l{-6 * sx},8 l{6 * sx},8 l{-6 * sx},8', 'none', stroke=INK, sw=S + 5)
        out += path(f'M{x},-20 l{6 * sx},8 l{-6 * sx},8 l{6 * sx},8 l{-6 * sx},8', 'none', stroke=col, sw=S - 1)
    return out


def note(col=WHITE):
    out = path('M-10,18 L-10,-28 L30,-36 L30,10', 'none', stroke=INK, sw=S + 9)
    out += path('M-10,18 L-10,-28 L30,-36 L30,10', 'none', stroke=col, sw=S + 1)
    out += f'<ellipse cx="-20" cy="20" rx="14" ry="11" fill="{col}" stroke="{INK}" stroke-width="{S}"/>'
    out += f'<ellipse cx="20" cy="12" rx="14" ry="11" fill="{col}" stroke="{INK}" stroke-width="{S}"/>'
    return out


def effect(col=WHITE):
    out = poly(star(-6, 2, 30, 12, 4, -90), col, sw=S)
    out += poly(star(24, -20, 14, 6, 4, -90), col, sw=S - 1)
    out += poly(star(22, 24, 10, 4, 4, -90), col, sw=S - 2)
    return out


def house(col=WHITE):
    out = path('M-36,2 L0,-32 L36,2 L26,2 L26,32 L-26,32 L-26,2 Z', col, sw=S)
    out += rrect(-9, 10, 18, 22, 3, '#c24f00', sw=S - 2)
    return out


def trophy(col='#ffc21f'):
    out = path('M-30,-24 Q-42,-24 -40,-8 Q-36,6 -18,6', 'none', stroke=INK, sw=S + 7)
    out += path('M30,-24 Q42,-24 40,-8 Q36,6 18,6', 'none', stroke=INK, sw=S + 7)
    out += path('M-30,-24 Q-42,-24 -40,-8 Q-36,6 -18,6', 'none', stroke=col, sw=S)
    out += path('M30,-24 Q42,-24 40,-8 Q36,6 18,6', 'none', stroke=col, sw=S)
    out += path('M-28,-32 L28,-32 Q28,10 0,16 Q-28,10 -28,-32 Z', col, sw=S)
    out += rrect(-8, 14, 16, 12, 2, col, sw=S - 1)
    out += rrect(-22, 26, 44, 12, 4, '#c97a00', sw=S - 1)
    out += poly(star(0, -12, 11, 5), WHITE, sw=3)
    return out


def globe(col='#5ee04a'):
    out = circle(0, 0, 34, '#3d8bff', sw=S)
    out += path('M-22,-22 Q-6,-28 2,-14 Q-8,-4 -2,8 Q-18,14 -24,0 Q-30,-10 -22,-22 Z', col, sw=3.5)
    out += path('M10,-30 Q28,-20 30,0 Q20,4 16,14 Q6,24 14,32 Q2,32 2,18 Q12,6 4,-6 Q14,-14 10,-30 Z', col,
                sw=3.5)
    out += circle(0, 0, 34, 'none', sw=S)
    out += poly(star(26, -26, 14, 6), '#ffc21f', sw=3.5)
    return out


def cart(col=WHITE):
    out = path('M-40,-26 L-26,-26 L-16,14 L26,14 L34,-14 L-20,-14', 'none', stroke=INK, sw=S + 7)
    out += path('M-40,-26 L-26,-26 L-16,14 L26,14 L34,-14 L-20,-14', 'none', stroke=col, sw=S)
    out += path('M-19,-12 L32,-12 L25,10 L-14,10 Z', '#ffc21f', sw=3)
    out += circle(-10, 26, 7, col, sw=S - 1) + circle(20, 26, 7, col, sw=S - 1)
    return out


def play(col=WHITE):
    return path('M-20,-30 L30,0 L-20,30 Z', col, sw=S)


def film(col=WHITE):
    out = rrect(-36, -24, 52, 48, 8, col, sw=S)
    out += path('M18,-10 L38,-22 L38,22 L18,10 Z', col, sw=S)
    out += path('M-16,-12 L6,0 L-16,12 Z', '#f2453a', sw=3)
    return out


def check(col=WHITE):
    return path('M-32,0 L-12,20 L30,-24 L38,-14 L-12,34 L-40,8 Z', col, sw=S)


def arrow_right(col=WHITE):
    return path('M-30,-14 L2,-14 L2,-34 L36,0 L2,34 L2,14 L-30,14 Z', col, sw=S)


def slash():
    d = 'M-36,-36 L36,36'
    return path(d, 'none', stroke=INK, sw=22) + path(d, 'none', stroke='#f2453a', sw=10)
