"""Every picture under images/game/: play field, gauges, buttons, popups and small pieces."""
import math

from . import icons
from .common import (INK, INK_SOFT, WHITE, CREAM, ROCK, PAPER, FEVER, GOLD, GREEN, PURPLE, TEAL,
                     ORANGE, GREY, SKY_TOP, SKY_MID, SKY_LOW, SKY_GLOW, FONT_DISPLAY, add_png, svg,
                     lin, rad, rrect, circle, path, poly, text, group, glossy_panel, star, f2)
from .signs import block_svg_body, sign_icon, SIGN_COLOURS, SIGN_LABELS
from . import fighters

G = 'images/game/'


class Lcg:
    """A tiny seeded generator, so scattered decorations land in the same places every run."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 2 ** 32

    def uniform(self, a, b):
        return a + (b - a) * self.next()


# --- play field -------------------------------------------------------------------------------
def background():
    W, H = 960, 1280
    defs = lin('sky', [(0, SKY_TOP), (0.38, SKY_MID), (0.66, '#7a2c78'), (0.8, SKY_LOW), (0.9, '#e2607a'),
                       (1, SKY_GLOW)])
    defs += rad('moonglow', [(0, '#fff3c4', 0.55), (0.5, '#ffd1e0', 0.12), (1, '#ffd1e0', 0)])
    defs += lin('moon', [(0, '#fffbe8'), (1, '#ffd9a8')])
    defs += lin('mnt1', [(0, '#5a2a78'), (1, '#3a1a5c')])
    defs += lin('mnt2', [(0, '#3a1858'), (1, '#26103e')])
    body = f'<rect width="{W}" height="{H}" fill="url(#sky)"/>'
    rnd = Lcg(7)
    for i in range(90):
        x, y = rnd.uniform(0, W), rnd.uniform(0, 620)
        r = rnd.uniform(1.2, 3.2)
        a = rnd.uniform(0.35, 0.95)
        body += circle(x, y, r, WHITE, stroke=None, extra=f'opacity="{f2(a)}"')
    for x, y in ((150, 330), (820, 200), (700, 520), (90, 700), (560, 90)):
        body += poly(star(x, y, 12, 3.5, 4), WHITE, stroke=None, extra='opacity="0.9"')
    # moon, upper left, away from the column
    body += circle(210, 300, 260, 'url(#moonglow)', stroke=None)
    body += circle(210, 300, 112, 'url(#moon)', sw=0, stroke=None)
    for cx, cy, r in ((170, 270, 22), (250, 340, 14), (232, 250, 10), (180, 350, 9)):
        body += circle(cx, cy, r, '#f4dcb0', stroke=None, extra='opacity="0.8"')
    # wispy cloud bands
    for y, x0, op in ((610, -40, 0.18), (700, 380, 0.14), (520, 520, 0.12)):
        body += f'<ellipse cx="{x0 + 260}" cy="{y}" rx="300" ry="22" fill="#ffd1e0" opacity="{op}"/>'
    # far mountains
    far = [(0, 930), (70, 860), (150, 900), (260, 790), (340, 850), (430, 800), (520, 870), (610, 780),
           (700, 840), (800, 770), (880, 850), (960, 820), (960, 1280), (0, 1280)]
    body += poly(far, 'url(#mnt1)', stroke=None)
    body += path('M260,790 L230,830 L262,820 L290,840 Z M610,780 L580,818 L612,810 L640,826 Z M800,770 '
                 'L772,806 L804,798 L830,812 Z', '#c989d8', stroke=None, extra='opacity="0.55"')
    near = [(0, 990), (90, 930), (200, 960), (300, 900), (420, 950), (540, 910), (660, 960), (780, 900),
            (880, 940), (960, 910), (960, 1280), (0, 1280)]
    body += poly(near, 'url(#mnt2)', stroke=None)
    # pagodas, silhouetted, at both sides
    for px, scale in ((110, 1.0), (850, 0.85)):
        pg = ''
        for i, (w, y) in enumerate(((150, 0), (120, -62), (92, -118), (66, -166))):
            pg += path(f'M{-w / 2 - 22},{y} Q0,{y - 26} {w / 2 + 22},{y} L{w / 2},{y - 10} '
                       f'L{-w / 2},{y - 10} Z', '#1c0c30', stroke=None)
            pg += rrect(-w / 2 + 12, y, w - 24, 52 if i < 3 else 40, 2, '#1c0c30', stroke=None)
            pg += rrect(-10, y + 14, 20, 22, 3, '#ffb347', stroke=None, extra='opacity="0.85"')
        pg += rrect(-3, -230, 6, 50, 2, '#1c0c30', stroke=None)
        body += group(pg, tx=px, ty=960, sx=scale)
    # lanterns on a string across the sky
    body += path('M0,470 Q480,590 960,470', 'none', stroke='#1c0c30', sw=3)
    for i in range(9):
        t = (i + 0.5) / 9
        x = t * 960
        y = (1 - t) ** 2 * 470 + 2 * (1 - t) * t * 590 + t * t * 470
        c = ('#f2453a', '#ffc21f', '#ff4f9a')[i % 3]
        body += rrect(x - 2, y, 4, 12, 1, '#1c0c30', stroke=None)
        body += f'<ellipse cx="{f2(x)}" cy="{f2(y + 28)}" rx="15" ry="19" fill="{c}" stroke="{INK}" ' \
                f'stroke-width="4" opacity="0.9"/>'
    body += rrect(0, 1000, W, 280, 0, '#1a0b2c', stroke=None)
    add_png(G + 'TUK_bg.png', svg(W, H, body, defs))


def bottom():
    W, H = 960, 300
    defs = lin('floor', [(0, '#6a3f74'), (1, '#4a2a5c')])
    defs += lin('hud', [(0, '#2a1646'), (1, '#140a24')])
    body = rrect(0, 0, W, 104, 0, 'url(#floor)', stroke=None)
    # stone tiles in perspective
    for i in range(-6, 7):
        x_top = 480 + i * 92
        x_bot = 480 + i * 150
        body += path(f'M{x_top},0 L{x_bot},104', 'none', stroke='#3a1e4c', sw=4)
    for y in (30, 64):
        body += path(f'M0,{y} L{W},{y}', 'none', stroke='#3a1e4c', sw=4)
    body += rrect(0, 0, W, 8, 0, '#8c5a94', stroke=None)
    # pedestal the block column stands on
    body += path('M380,0 L580,0 L566,26 L394,26 Z', '#8a8aa8', sw=5)
    body += path('M394,26 L566,26 L556,40 L404,40 Z', '#5c5c7a', sw=5)
    # HUD strip for the buttons
    body += rrect(0, 100, W, 200, 0, 'url(#hud)', stroke=None)
    body += rrect(0, 100, W, 8, 0, INK, stroke=None)
    body += rrect(0, 108, W, 4, 0, '#7b4cff', stroke=None, extra='opacity="0.7"')
    rnd = Lcg(3)
    for i in range(28):
        x = rnd.uniform(0, W)
        y = rnd.uniform(130, 290)
        body += circle(x, y, rnd.uniform(1, 2.5), '#7b4cff', stroke=None, extra='opacity="0.5"')
    add_png(G + 'TUK_bg_bottom.png', svg(W, H, body, defs))


def blocks():
    for sign, name in (('rock', 'rock'), ('paper', 'paper'), ('scissors', 'scissors'), ('fever', 'fever'),
                       ('fever2', 'fever2')):
        body, defs = block_svg_body(sign)
        add_png(G + f'TUK_block_{name}.png', svg(150, 122, body, defs))


def sign_button(sign, w, h, prefix=''):
    base, dark, light = SIGN_COLOURS[sign]
    body = glossy_panel(4, 4, w - 8, h - 8, 30, base, dark, light, lip=14)
    icon_s = 0.92
    if w > 260:
        body += group(sign_icon(sign, 6 / icon_s), tx=w * 0.3, ty=(h - 14) / 2 + 2, sx=icon_s)
        body += text(w * 0.64, (h - 14) / 2 + 16, SIGN_LABELS[sign], 40 if sign != 'scissors' else 34, WHITE)
    else:
        icon_s = 0.84
        body += group(sign_icon(sign, 6 / icon_s), tx=w / 2, ty=62, sx=icon_s)
        body += text(w / 2, h - 30, SIGN_LABELS[sign], 34 if sign != 'scissors' else 30, WHITE)
    add_png(G + prefix + f'TUK_btn_{sign}.png', svg(w, h, body))


def fever_button(w, h, prefix=''):
    base, dark, light = FEVER
    defs = lin('fvb', [(0, '#ffb000'), (0.5, base), (1, dark)], x2=1, y2=0)
    body = rrect(4, 18, w - 8, h - 22, 34, '#4a1070', sw=6)
    body += rrect(4, 4, w - 8, h - 22, 34, 'url(#fvb)', sw=6)
    body += rrect(12, 10, w - 24, (h - 22) * 0.4, 26, light, stroke=None, extra='opacity="0.4"')
    cy = (h - 18) / 2 + 2
    # speed lines behind a flaming fist that punches to the right
    for i, dy in enumerate((-34, -12, 12, 34)):
        x0 = w * 0.12 + (i % 2) * 18
        body += path(f'M{x0},{cy + dy} L{w * 0.42},{cy + dy}', 'none', stroke=INK, sw=14)
        body += path(f'M{x0},{cy + dy} L{w * 0.42},{cy + dy}', 'none', stroke='#fff08a', sw=6)
    fx = w * 0.62
    body += group(sign_icon('fever', 6), tx=fx - 40, ty=cy, sx=0.75)
    # the fist
    body += path(f'M{fx - 20},{cy - 30} L{fx + 40},{cy - 34} Q{fx + 70},{cy - 30} {fx + 72},{cy} '
                 f'Q{fx + 70},{cy + 32} {fx + 40},{cy + 34} L{fx - 20},{cy + 30} Z', '#ffcf9e', sw=6)
    for dy in (-18, 0, 18):
        body += path(f'M{fx + 38},{cy + dy - 8} Q{fx + 60},{cy + dy - 8} {fx + 62},{cy + dy + 2}', 'none', sw=4)
    body += rrect(fx - 34, cy - 34, 22, 68, 6, '#f2453a', sw=5)
    body += poly(star(w - 44, 30, 18, 7), '#fff08a', sw=4)
    body += poly(star(w * 0.2, h - 44, 12, 5), WHITE, sw=3.5)
    add_png(G + prefix + 'TUK_btn_fever.png', svg(w, h, body, defs))


def gauges():
    # time gauge: frame with an hourglass badge; the fill is the yellow bar
    w, h = 440, 60
    body = rrect(3, 6, w - 6, h - 12, 24, INK, sw=6)
    body += rrect(20, 15, w - 40, h - 30, 14, '#3a2660', stroke=None)
    body += rrect(3, 6, w - 6, h - 12, 24, 'none', stroke='#7b4cff', sw=3, extra='opacity="0.0"')
    add_png(G + 'TUK_gage_timer_bg.png', svg(w, h, body))
    fw, fh = 400, 28
    defs = lin('tg', [(0, '#fff08a'), (0.5, '#ffc21f'), (1, '#ff8a1f')])
    body = rrect(0, 0, fw, fh, 12, 'url(#tg)', stroke=None)
    body += rrect(6, 4, fw - 12, 7, 4, WHITE, stroke=None, extra='opacity="0.55"')
    add_png(G + 'TUK_gage_timer_yellow.png', svg(fw, fh, body, defs))
    # fever gauge above the fighter's head
    w, h = 154, 34
    body = rrect(3, 3, w - 6, h - 6, 14, INK, sw=5)
    body += rrect(10, 9, w - 20, h - 18, 7, '#3a2660', stroke=None)
    body += poly(star(14, h / 2, 14, 6), '#ffc21f', sw=3.5)
    add_png(G + 'TUK_gage_fever_bg.png', svg(w, h, body))
    fw, fh = 126, 16
    defs = lin('fg', [(0, '#b6ff9a'), (0.5, '#5ee04a'), (1, '#23962a')])
    add_png(G + 'TUK_gage_fever_green.png',
            svg(fw, fh, rrect(0, 0, fw, fh, 6, 'url(#fg)', stroke=None) +
                rrect(4, 3, fw - 8, 4, 2, WHITE, stroke=None, extra='opacity="0.5"'), defs))
    add_png(G + 'TUK_gage_fever_white.png', svg(fw, fh, rrect(0, 0, fw, fh, 6, WHITE, stroke=None)))
    # dead line: a hazard band with skulls
    w, h = 960, 40
    body = ''
    for i in range(0, w, 48):
        body += poly([(i, 10), (i + 24, 10), (i + 40, 30), (i + 16, 30)], '#f2453a', stroke=None)
    body += path(f'M0,10 L{w},10 M0,30 L{w},30', 'none', stroke=INK, sw=5)
    for x in range(120, w, 240):
        body += circle(x, 20, 17, WHITE, sw=5)
        body += rrect(x - 9, 26, 18, 10, 3, WHITE, sw=4)
        body += circle(x - 6, 18, 4.5, INK, stroke=None) + circle(x + 6, 18, 4.5, INK, stroke=None)
    add_png(G + 'TUK_line_die.png', svg(w, h, body))


# --- menus -------------------------------------------------------------------------------------
def round_button(name, icon_body, colours, size=100, off=False, prefix=''):
    base, dark, light = GREY if off else colours
    r = size / 2 - 4
    body = circle(size / 2, size / 2 + 4, r - 2, dark, sw=6)
    body += circle(size / 2, size / 2 - 2, r - 4, base, sw=6)
    body += f'<ellipse cx="{size / 2}" cy="{size * 0.32}" rx="{r * 0.62}" ry="{r * 0.3}" fill="{light}" ' \
            f'opacity="0.5"/>'
    body += group(icon_body, tx=size / 2, ty=size / 2 - 2, sx=size / 150)
    if off:
        body += group(icons.slash(), tx=size / 2, ty=size / 2 - 2, sx=size / 150)
    add_png(G + prefix + name, svg(size, size, body))


def square_button(name, icon_body, label, colours, w, h, label_size=28, prefix=''):
    base, dark, light = colours
    body = glossy_panel(4, 4, w - 8, h - 8, 28, base, dark, light, lip=12)
    if label:
        body += group(icon_body, tx=w / 2, ty=(h - 12) * 0.42, sx=min(w, h) / 170)
        body += text(w / 2, h - 30, label, label_size, WHITE)
    else:
        body += group(icon_body, tx=w / 2, ty=(h - 12) / 2, sx=min(w, h) / 140)
    add_png(G + prefix + name, svg(w, h, body))


def pill_button(name, label, colours, w, h, icon_body=None, size=40, prefix='', sub=None):
    base, dark, light = colours
    body = glossy_panel(4, 4, w - 8, h - 8, (h - 8) / 2, base, dark, light, lip=12)
    cx = w / 2
    if icon_body:
        body += group(icon_body, tx=46 + (h - 100) * 0.3, ty=(h - 12) / 2 + 2, sx=(h - 12) / 150)
        cx = w / 2 + 30
    ty = (h - 12) / 2 + size * 0.36
    if sub:
        ty -= 10
        body += text(cx, ty + 30, sub, 22, '#fff08a', sw=8)
    body += text(cx, ty, label, size, WHITE)
    add_png(G + prefix + name, svg(w, h, body))


def menus():
    round_button('TUK_btn_option.png', icons.gear(), PURPLE)
    round_button('TUK_btn_go_back.png', icons.back_arrow(), ORANGE)
    round_button('TUK_btn_close.png', icons.cross(), ROCK)
    round_button('TUK_btn_pause.png', icons.pause(), PURPLE)
    for prefix, (sw_, sh_), (st_w, st_h) in (('', (170, 140), (300, 150)), ('ipad/', (220, 140), (380, 150))):
        square_button('TUK_btn_ranking.png', icons.trophy(), 'RANKING', PURPLE, sw_, sh_, 26, prefix)
        square_button('TUK_btn_ranking_world.png', icons.globe(), 'WORLD', TEAL, sw_, sh_, 26, prefix)
        square_button('TUK_btn_ranking_world_bottom.png', icons.globe(), 'WORLD', TEAL, sw_, sh_, 26, prefix)
        square_button('TUK_btn_shop.png', icons.cart(), 'FIGHTERS', ORANGE, sw_, sh_, 24, prefix)
        pill_button('TUK_btn_start.png', 'START', GREEN, st_w, st_h, icons.play(), 54, prefix)
    # popup switches and buttons
    for name, ic, col in (('sound', icons.speaker(), PAPER), ('vibrate', icons.phone_vibrate(), TEAL),
                          ('effect', icons.effect(), PURPLE), ('bgm', icons.note(), ORANGE)):
        round_button(f'TUK_btn_{name}.png', ic, col, 140)
        round_button(f'TUK_btn_{name}_off.png', ic, col, 140, off=True)
    round_button('TUK_btn_home.png', icons.house(), ROCK, 140)
    square_button('TUK_btn_left.png', group(icons.arrow_right(), sx=-1), None, PURPLE, 130, 120)
    square_button('TUK_btn_right.png', icons.arrow_right(), None, PURPLE, 130, 120)
    pill_button('TUK_btn_shop_select.png', 'SELECT', GREEN, 280, 120, icons.check(), 40)
    pill_button('TUK_btn_shop_play_movie.png', 'WATCH', PAPER, 280, 120, icons.film(), 40, sub='TO UNLOCK')
    pill_button('TUK_btn_shop_play_movie_dis.png', 'WATCH', GREY, 280, 120, icons.film('#d7dbec'), 40,
                sub='NOT READY')
    pill_button('btn_continue_free.png', 'CONTINUE', GREEN, 380, 124, icons.play(), 44, sub='FREE!')
    pill_button('btn_go.png', 'RATE!', GOLD, 260, 104, poly(star(0, 0, 38, 16), WHITE, sw=6), 42)
    pill_button('btn_ok.png', 'OK!', GREEN, 220, 98, icons.check(), 46)
    pill_button('btn_boost.png', 'GET IT', PAPER, 330, 112, icons.film(), 42, sub='WATCH A VIDEO')
    square_button('TUK_btn_name_enter.png', icons.check(), None, GREEN, 130, 110)
    for sign, quit_name in (('rock', 'TUK_btn_rock_quit.png'), ('paper', 'TUK_btn_paper_quit.png'),
                            ('scissors', 'TUK_btn_scissors_quit.png')):
        base, dark, light = SIGN_COLOURS[sign]
        w, h = 210, 156
        body = glossy_panel(4, 4, w - 8, h - 8, 28, base, dark, light, lip=12)
        body += group(sign_icon(sign, 6 / 0.9), tx=w / 2, ty=60, sx=0.9)
        body += text(w / 2, h - 28, SIGN_LABELS[sign], 28 if sign != 'scissors' else 26, WHITE)
        add_png(G + quit_name, svg(w, h, body))
    for sign in ('rock', 'scissors', 'paper'):
        base, dark, light = SIGN_COLOURS[sign]
        s = 170
        body = circle(s / 2, s / 2, s / 2 - 5, dark, sw=6)
        body += circle(s / 2, s / 2 - 4, s / 2 - 12, base, sw=5)
        body += group(sign_icon(sign, 6 / 1.2), tx=s / 2, ty=s / 2 - 4, sx=1.2)
        add_png(G + f'TUK_icon_{sign}.png', svg(s, s, body))


def title():
    w, h = 600, 320
    defs = lin('tt', [(0, '#fff08a'), (0.55, '#ffc21f'), (1, '#ff8a1f')])
    body = ''
    # burst behind the letters
    pts = star(w / 2, 150, 170, 120, 14, -90)
    body += poly([(x, 150 + (y - 150) * 0.72) for x, y in pts], '#f2453a', sw=7)
    body += f'<text x="{w / 2}" y="205" font-family="{FONT_DISPLAY}" font-size="190" text-anchor="middle" ' \
            f'fill="{INK}" stroke="{INK}" stroke-width="30" stroke-linejoin="round" letter-spacing="6">TUK</text>'
    body += f'<text x="{w / 2}" y="196" font-family="{FONT_DISPLAY}" font-size="190" text-anchor="middle" ' \
            f'fill="url(#tt)" stroke="{INK}" stroke-width="10" stroke-linejoin="round" paint-order="stroke" ' \
            f'letter-spacing="6">TUK</text>'
    body += group(rrect(-190, -30, 380, 60, 30, PAPER[0], sw=6) +
                  text(0, 14, 'ROCK · PAPER · SCISSORS', 30, WHITE, sw=9), tx=w / 2, ty=268, rot=-3)
    for x, y, r in ((70, 70, 22), (540, 80, 18), (520, 230, 14), (80, 240, 12)):
        body += poly(star(x, y, r, r * 0.42), '#fff08a', sw=4)
    add_png(G + 'TUK_title.png', svg(w, h, body, defs))


# --- popups --------------------------------------------------------------------------------------
def panel(name, w, h, accent=PURPLE, inner=True, extra='', face=CREAM):
    base, dark, light = accent
    body = rrect(6, 16, w - 12, h - 22, 40, dark, sw=7)
    body += rrect(6, 6, w - 12, h - 22, 40, face, sw=7)
    if inner:
        body += rrect(24, 24, w - 48, h - 58, 26, 'none', stroke=light, sw=5)
    # stitched corners
    for cx, cy in ((34, 34), (w - 34, 34), (34, h - 48), (w - 34, h - 48)):
        body += poly(star(cx, cy, 10, 4, 4), base, sw=3)
    body += extra
    add_png(G + name, svg(w, h, body))


def ribbon(name, label, colours, w, h, size=54):
    base, dark, light = colours
    body = poly([(0, h * 0.34), (46, h * 0.34), (46, h * 0.94), (22, h * 0.78), (0, h * 0.94)], dark, sw=6)
    body += poly([(w, h * 0.34), (w - 46, h * 0.34), (w - 46, h * 0.94), (w - 22, h * 0.78), (w, h * 0.94)], dark,
                 sw=6)
    body += rrect(30, 6, w - 60, h * 0.74, 20, base, sw=7)
    body += rrect(42, 14, w - 84, h * 0.22, 10, light, stroke=None, extra='opacity="0.5"')
    body += text(w / 2, h * 0.37 + size * 0.36, label, size, WHITE, sw=12)
    add_png(G + name, svg(w, h, body))


def caption(name, label, colour, w, h, size=44):
    add_png(G + name, svg(w, h, text(w / 2, h / 2 + size * 0.36, label, size, colour, sw=12)))


def popups():
    panel('TUK_popup_bg_big.png', 600, 860, face='#2a1a4e',
          extra=rrect(40, 470, 520, 330, 24, '#1c1036', stroke=None))
    # tombstone title for the game over panel
    w, h = 380, 200
    body = path(f'M60,{h - 10} L60,90 Q60,14 190,14 Q320,14 320,90 L320,{h - 10} Z', '#9aa0b8', sw=7)
    body += path(f'M80,{h - 10} L80,94 Q80,34 190,34 Q300,34 300,94 L300,{h - 10}', 'none', stroke='#d7dbec',
                 sw=5)
    body += text(190, 128, 'R.I.P.', 64, WHITE, sw=12)
    body += rrect(20, h - 34, 340, 30, 12, '#5ee04a', sw=6)
    for x in (46, 90, 300, 340):
        body += path(f'M{x},{h - 34} l-6,-16 M{x + 8},{h - 34} l4,-18', 'none', stroke='#23962a', sw=5)
    add_png(G + 'TUK_popup_title_rip.png', svg(w, h, body))
    caption('TUK_popup_text_score.png', 'SCORE', PAPER[0], 260, 64, 46)
    caption('TUK_popup_text_top3.png', 'TOP 3', ROCK[0], 260, 64, 46)
    add_png(G + 'TUK_popup_bg_score.png',
            svg(420, 124, rrect(6, 10, 408, 108, 30, INK_SOFT, sw=6) + rrect(6, 6, 408, 104, 30, '#241540', sw=6) +
                rrect(18, 14, 384, 26, 12, WHITE, stroke=None, extra='opacity="0.08"')))
    ribbon('TUK_popup_title_ranking.png', 'RANKING', PURPLE, 460, 124)
    panel('TUK_popup_bg_pause.png', 560, 380)
    ribbon('TUK_popup_title_pause.png', 'PAUSE', PAPER, 380, 116)
    # settings: the world ranking button sits at the left of the lower row with its caption beside it
    pw, ph = 560, 620
    cap = text(pw / 2 + 96, ph / 2 + 80 + 4, 'WORLD', 38, TEAL[1], sw=0, stroke=None) + \
        text(pw / 2 + 96, ph / 2 + 80 + 40, 'RANKING', 38, TEAL[1], sw=0, stroke=None)
    panel('TUK_popup_bg_settings.png', pw, ph, extra=cap)
    ribbon('TUK_popup_title_settings.png', 'SETTINGS', PURPLE, 420, 116)
    panel('TUK_popup_bg_boost.png', 520, 540, accent=PAPER,
          extra=text(260, 160, 'START YOUR NEXT RUN AT', 26, PAPER[1], sw=0, stroke=None) +
          rrect(90, 186, 340, 140, 30, '#241540', sw=5) +
          text(260, 372, 'POINTS!', 34, PAPER[1], sw=0, stroke=None))
    ribbon('TUK_popup_title_boost.png', 'BOOST!', PAPER, 380, 116)
    panel('TUK_popup_bg_give_up.png', 560, 600, accent=ROCK,
          extra=text(280, 378, 'BEAT THE SIGN TO QUIT', 26, ROCK[1], sw=0, stroke=None))
    ribbon('TUK_popup_title_give_up.png', 'QUIT?', ROCK, 380, 116)
    panel('TUK_popup_bg_rate_us.png', 540, 500, accent=GOLD,
          extra=rrect(50, 120, 440, 180, 26, '#241540', sw=5))
    ribbon('TUK_popup_title_rate_us.png', 'RATE US', GOLD, 400, 116)
    panel('TUK_popup_bg_get.png', 560, 660, accent=GREEN)
    ribbon('TUK_popup_title_get.png', 'NEW FIGHTER!', GREEN, 460, 116, 46)
    # new record board: content size is the picture; positions are relative to its centre
    bw, bh = 700, 520
    body = rrect(6, 18, bw - 12, bh - 24, 40, ROCK[1], sw=7)
    body += rrect(6, 6, bw - 12, bh - 24, 40, CREAM, sw=7)
    body += rrect(24, 24, bw - 48, 110, 24, '#fff8ea', stroke=ROCK[2], sw=4)
    body += rrect(24, 150, bw - 48, bh - 196, 24, '#ffe9c2', stroke=ROCK[2], sw=4)
    for x in (bw / 2 - 196, bw / 2, bw / 2 + 196):
        body += rrect(x - 70, bh / 2 - 66 - 52, 140, 104, 20, '#241540', sw=5)
    add_png(G + 'TUK_popup_bg_new_record.png', svg(bw, bh, body))
    w, h = 240, 104
    body = group(poly([(x, h / 2 + (y - h / 2) * 0.45) for x, y in star(w / 2, h / 2, 118, 96, 16)], '#ffc21f',
                      sw=6))
    body += text(w / 2, h / 2 - 4, 'NEW', 34, WHITE, sw=10)
    body += text(w / 2, h / 2 + 30, 'RECORD!', 30, WHITE, sw=10)
    add_png(G + 'TUK_popup_title_new_record.png', svg(w, h, body))
    w, h = 160, 250
    body = ''
    for cy, up in ((62, True), (188, False)):
        d = (f'M{w / 2},{cy - 40} L{w / 2 + 56},{cy + 26} L{w / 2 - 56},{cy + 26} Z' if up else
             f'M{w / 2},{cy + 40} L{w / 2 + 56},{cy - 26} L{w / 2 - 56},{cy - 26} Z')
        body += path(d, ROCK[1], sw=7, extra='transform="translate(0,5)"')
        body += path(d, ROCK[0], sw=7)
    add_png(G + 'TUK_btn_name_control.png', svg(w, h, body))
    # shop
    panel('TUK_popup_bg_shop.png', 640, 720, accent=ORANGE)
    w, h = 420, 520
    body = rrect(6, 6, w - 12, h - 12, 36, '#e6dcf2', stroke=GREY[1], sw=5, extra='stroke-dasharray="18 12"')
    body += text(w / 2, 300, '?', 300, PURPLE[0], sw=18)
    body += text(w / 2, 440, 'COMING SOON', 40, GREY[1], sw=0, stroke=None)
    add_png(G + 'TUK_popup_bg_shop_question_mark.png', svg(w, h, body))
    w, h = 560, 152
    body = rrect(6, 30, w - 12, 104, 34, ORANGE[1], sw=7)
    body += rrect(6, 20, w - 12, 104, 34, CREAM, sw=7)
    body += rrect(24, 34, w - 48, 76, 22, 'none', stroke=ORANGE[2], sw=4)
    add_png(G + 'TUK_popup_bg_shop_pack_title.png', svg(w, h, body))
    add_png(G + 'icon_shop_pack_title_navi.png',
            svg(60, 68, path('M12,6 L52,34 L12,62 Q4,34 12,6 Z', ORANGE[0], sw=6)))
    w, h = 340, 84
    body = rrect(6, 6, w - 12, h - 12, 24, PURPLE[0], sw=6)
    body += text(w / 2, 40, 'COMPLETE!', 34, '#fff08a', sw=10)
    add_png(G + 'TUK_sub_title_purple.png', svg(w, h, body))
    # the get-character shine
    s = 256
    defs = rad('sh', [(0, '#fff8c0', 0.95), (0.6, '#ffd23a', 0.35), (1, '#ffd23a', 0)])
    rays = ''
    for i in range(16):
        a0, a1 = math.radians(i * 22.5 - 5), math.radians(i * 22.5 + 5)
        rays += poly([(s / 2, s / 2), (s / 2 + 128 * math.cos(a0), s / 2 + 128 * math.sin(a0)),
                      (s / 2 + 128 * math.cos(a1), s / 2 + 128 * math.sin(a1))], 'url(#sh)', stroke=None)
    rays += circle(s / 2, s / 2, 40, 'url(#sh)', stroke=None)
    add_png(G + 'shine_effect.png', svg(s, s, rays, defs))
    # credits logo
    add_png(G + 'logo_vorlix.png', svg(440, 160, vorlix_logo_body(440, 160)))
    # gift balloon, two frames that sway
    for i, tilt in ((1, -4), (2, 4)):
        add_png(G + f'balloon_boost{i}.png', svg(140, 190, balloon_body(tilt)))


def vorlix_logo_body(w, h):
    body = rrect(8, 18, w - 16, h - 30, 30, PURPLE[1], sw=7)
    body += rrect(8, 8, w - 16, h - 30, 30, PURPLE[0], sw=7)
    body += text(w / 2, h / 2 + 24, 'VORLIX', 80, '#fff08a', sw=14)
    body += text(w / 2, h - 30, 'GAMES', 22, WHITE, sw=0, stroke=None, extra='letter-spacing="10"')
    return body


def balloon_body(tilt):
    b = path('M70,150 Q66,166 74,186', 'none', stroke=WHITE, sw=3)
    g = f'<ellipse cx="70" cy="66" rx="56" ry="62" fill="{ROCK[0]}" stroke="{INK}" stroke-width="6"/>'
    g += f'<ellipse cx="48" cy="40" rx="14" ry="20" fill="{WHITE}" opacity="0.6"/>'
    g += poly([(62, 126), (78, 126), (74, 136), (66, 136)], ROCK[1], sw=5)
    g += path('M70,136 L70,146', 'none', sw=4)
    g += rrect(44, 146, 52, 36, 6, GOLD[0], sw=5)
    g += rrect(64, 146, 12, 36, 2, ROCK[0], sw=3)
    g += rrect(40, 140, 60, 12, 4, GOLD[2], sw=4)
    g += text(70, 84, 'B', 48, WHITE, sw=10)
    return b + group(g, extra=f'transform="rotate({tilt} 70 140)"')


def characters(catalogue):
    """Frames, name plates and portrait icons of every character in the catalogue."""
    poses = (('idle', ('idle1', 'idle2')), ('attack', ('attack1', 'attack2', 'attack3')))
    for pack in catalogue['packages']:
        for ch in pack['characters']:
            cid, pid = ch['char_id'], pack['pack_id']
            style = ch['char_id']
            for anim, names in poses:
                for n, pname in enumerate(names, 1):
                    add_png(f'character/{pid}/{cid}_{anim}_{n:02d}.png',
                            svg(fighters.FRAME_W, fighters.FRAME_H, fighters.fighter_svg_body(style, pname)))
            w, h = 400, 86
            add_png(f'character/{pid}/{cid}_name.png',
                    svg(w, h, text(w / 2, 62, ch['name'], 58, '#fff08a', sw=14)))
            body, defs = fighters.portrait_body(style)
            add_png(G + f'TUK_icon_character_{cid}.png', svg(130, 130, body, defs))


def generate(catalogue):
    background()
    bottom()
    blocks()
    for prefix, (w, fw) in (('', (220, 340)), ('ipad/', (300, 460))):
        for sign in ('rock', 'paper', 'scissors'):
            sign_button(sign, w, 176, prefix)
        fever_button(fw, 176, prefix)
    gauges()
    menus()
    title()
    popups()
    characters(catalogue)
