"""The three hand signs and the fever sign as icons, and the blocks and buttons built on them.

Each sign reads by its silhouette first (a lumpy boulder, a sheet with a folded corner, an open
pair of scissors, a flaming lightning star) and by its colour second (red, blue, yellow,
magenta); the icon fragments are centred on (0, 0) in a 100 x 100 box.
"""
from .common import (WHITE, ROCK, PAPER, SCISSORS, FEVER, GOLD, PURPLE, path, circle, poly, group,
                     rrect, star, f2, lin)

SIGN_COLOURS = {'rock': ROCK, 'paper': PAPER, 'scissors': SCISSORS, 'fever': FEVER, 'fever2': PURPLE}
SIGN_LABELS = {'rock': 'ROCK', 'paper': 'PAPER', 'scissors': 'SCISSORS'}


def _smooth_closed(pts):
    """A closed path through the midpoints of a polygon, with its corners as control points."""
    n = len(pts)
    mids = [((pts[i][0] + pts[(i + 1) % n][0]) / 2, (pts[i][1] + pts[(i + 1) % n][1]) / 2) for i in range(n)]
    d = f'M{f2(mids[-1][0])},{f2(mids[-1][1])} '
    for i in range(n):
        d += f'Q{f2(pts[i][0])},{f2(pts[i][1])} {f2(mids[i][0])},{f2(mids[i][1])} '
    return d + 'Z'


def rock_icon(sw=6):
    outline = [(-50, 22), (-48, -6), (-34, -34), (-8, -48), (22, -46), (44, -26), (52, 4), (46, 30),
               (22, 46), (-14, 48), (-40, 42)]
    body = poly(outline, '#c3bcd2', sw=sw)
    light = poly([(-42, 4), (-32, -28), (-8, -42), (18, -40), (4, -16), (-20, -4)], '#efecf8', stroke=None)
    shade = poly([(52, 4), (46, 30), (22, 46), (-14, 48), (-40, 42), (-6, 30), (26, 18)], '#857c9e',
                 stroke=None)
    facets = (path('M-20,-4 L4,-16 L18,-40', 'none', sw=sw * 0.55) +
              path('M4,-16 L26,18 L52,4', 'none', sw=sw * 0.55) +
              path('M-20,-4 L-6,30 L26,18', 'none', sw=sw * 0.55) +
              path('M-6,30 L-40,42', 'none', sw=sw * 0.55))
    redraw = poly(outline, 'none', sw=sw)
    return body + light + shade + facets + redraw


def paper_icon(sw=6):
    sheet = 'M-30,-42 L18,-42 L34,-26 L34,44 L-30,44 Z'
    body = path(sheet, WHITE, sw=sw)
    fold = path('M18,-42 L18,-26 L34,-26 Z', '#c7dcff', sw=sw * 0.8)
    lines = ''.join(path(f'M-18,{y} L{22 if i % 2 == 0 else 10},{y}', 'none', stroke='#7fa9f0', sw=sw * 0.9)
                    for i, y in enumerate((-16, -2, 12, 26)))
    shade = path('M34,-26 L34,44 L-30,44 L-30,36 L26,36 L26,-26 Z', '#dbe7ff', stroke=None)
    return group(body + shade + fold + lines + path(sheet, 'none', sw=sw), rot=-8)


def scissors_icon(sw=6):
    blade_r = 'M10,12 L-8,4 L26,-48 Q36,-54 34,-42 Z'
    blade_l = 'M-10,12 L8,4 L-26,-48 Q-36,-54 -34,-42 Z'
    out = path(blade_l, '#dfe4f2', sw=sw) + path(blade_r, '#ffffff', sw=sw)
    out += path('M10,-4 L29,-40', 'none', stroke='#9aa3c0', sw=sw * 0.6)
    for sx in (-1, 1):
        cx, cy = 24 * sx, 32
        out += path(f'M{f2(3 * sx)},{8} L{f2(cx - 8 * sx)},{f2(cy - 12)}', 'none', sw=sw * 3.2)
        out += path(f'M{f2(3 * sx)},{8} L{f2(cx - 8 * sx)},{f2(cy - 12)}', 'none', stroke='#ff4f6d',
                    sw=sw * 1.8)
        out += circle(cx, cy, 19, '#ff4f6d', sw=sw)
        out += circle(cx, cy, 8, '#fff4dc', sw=sw * 0.8)
    out += circle(0, 6, 7, '#ffd23a', sw=sw * 0.7)
    return out


def fever_icon(sw=6, colours=FEVER):
    flame = ('M0,48 C-34,48 -46,20 -36,-4 C-30,-18 -20,-22 -18,-40 C-6,-30 -4,-18 -6,-8 '
             'C2,-24 10,-36 8,-52 C28,-36 40,-14 38,8 C46,0 46,-10 44,-16 C56,6 50,48 0,48 Z')
    out = path(flame, '#ff7a1a', sw=sw)
    out += path('M0,40 C-20,40 -28,24 -22,8 C-16,18 -10,16 -8,8 C0,16 6,4 4,-10 C18,2 26,14 22,28 '
                'C18,38 10,40 0,40 Z', '#ffd23a', stroke=None)
    bolt = [(6, -30), (-16, 8), (-2, 8), (-10, 38), (18, -2), (2, -2), (12, -30)]
    out += poly(bolt, WHITE, sw=sw * 0.9)
    return out


def sign_icon(sign, sw=6):
    return {'rock': rock_icon, 'paper': paper_icon, 'scissors': scissors_icon,
            'fever': fever_icon, 'fever2': lambda sw: fever_icon(sw, GOLD)}[sign](sw)


def block_svg_body(sign, w=150, h=122, sw=6):
    """A block tile: coloured, raised, with the sign's icon in the middle."""
    base, dark, light = SIGN_COLOURS[sign]
    pad = sw / 2 + 1
    x0, y0, ww, hh = pad, pad, w - 2 * pad, h - 2 * pad
    lip = 12
    gid = f'blk_{sign}'
    defs = lin(gid, [(0, light), (0.45, base), (1, base)])
    out = rrect(x0, y0 + lip, ww, hh - lip, 20, dark, sw=sw)
    out += rrect(x0, y0, ww, hh - lip, 20, f'url(#{gid})', sw=sw)
    # inner bevel frame and corner studs, so the tile reads as a solid block
    out += rrect(x0 + 9, y0 + 9, ww - 18, hh - lip - 18, 13, 'none', stroke=dark, sw=3,
                 extra='opacity="0.55"')
    for cx, cy in ((x0 + 17, y0 + 17), (x0 + ww - 17, y0 + 17), (x0 + 17, y0 + hh - lip - 17),
                   (x0 + ww - 17, y0 + hh - lip - 17)):
        out += circle(cx, cy, 4.5, light, stroke=dark, sw=2.5)
    if sign.startswith('fever'):
        out += ''.join(poly(star(cx, cy, 9, 4), WHITE, sw=2.5) for cx, cy in ((30, 30), (w - 30, h - 44)))
    icon_scale = 0.92
    out += group(sign_icon(sign, sw / icon_scale), tx=w / 2, ty=(h - lip) / 2 + 2, sx=icon_scale)
    return out, defs
