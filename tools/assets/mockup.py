#!/usr/bin/env python3
"""Review mock-ups of the screens, composed from the generated pictures at their game positions.

Not part of the generated assets: it writes PNGs to a folder (default /tmp/tuk-sheets) so the art
can be judged in place. Positions follow the game's layout (points, y up, 720 x 1280).
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tukart.common import ASSETS, _fontconfig_env  # noqa: E402

W, H = 720, 1280
OUT = sys.argv[1] if len(sys.argv) > 1 else '/tmp/tuk-sheets'


def size_of(rel):
    import struct
    with open(os.path.join(ASSETS, rel), 'rb') as f:
        head = f.read(24)
    return struct.unpack('>II', head[16:24])


def img(rel, x, y, ax=0.5, ay=0.5, flip=False, opacity=1.0, scale=1.0):
    """A picture placed like a node: anchor (ax, ay) at (x, y) in y-up points."""
    w, h = size_of(rel)
    w2, h2 = w * scale, h * scale
    left, top = x - ax * w2, H - (y + (1 - ay) * h2)
    tr = f' transform="translate({2 * left + w2},0) scale(-1,1)"' if flip else ''
    return (f'<image href="{rel}" x="{left}" y="{top}" width="{w2}" '
            f'height="{h2}" opacity="{opacity}"{tr}/>')


def label(s, x, y, size, fill, stroke='#000', sw=10, font='Px IBM CGA-2y'):
    return (f'<text x="{x}" y="{H - y + size * 0.35}" font-family="{font}" font-size="{size}" '
            f'text-anchor="middle" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" '
            f'stroke-linejoin="round" paint-order="stroke">{s}</text>')


def play_field(signs, man='character/dojo/kenta_idle_01.png', side='left', buttons=True):
    g = 'images/game/'
    body = img(g + 'TUK_bg.png', W / 2, H / 2)
    body += img(g + 'TUK_bg_bottom.png', W / 2, 0, 0.5, 0)
    for k, s in enumerate(signs):
        body += img(g + f'TUK_block_{s}.png', W / 2 + (0, 5, -5)[k % 3], 285 + 66 + 128 * k)
    mx = W / 2 - 194 if side == 'left' else W / 2 + 194
    body += img(man, mx, 345, flip=(side == 'right'))
    if buttons:
        body += img(g + 'TUK_gage_fever_bg.png', mx, 345 + 136)
        body += img(g + 'TUK_gage_fever_green.png', mx - 63, 345 + 136, 0, 0.5, scale=1)
        body += img(g + 'TUK_btn_rock.png', 12, 100, 0, 0.5)
        body += img(g + 'TUK_btn_paper.png', W / 2, 100)
        body += img(g + 'TUK_btn_scissors.png', W - 12, 100, 1, 0.5)
        body += img(g + 'TUK_gage_timer_bg.png', W / 2, H - 62)
        body += img(g + 'TUK_gage_timer_yellow.png', W / 2, H - 62)
        body += img(g + 'TUK_btn_pause.png', W - 16, H - 62, 1, 0.5)
        body += label('42', W / 2, H / 2 + 290, 70, '#fff')
        body += label('LEVEL 3', W / 2, H / 2 + 390, 70, '#fab20b', '#4e1600')
    return body


def render(name, body):
    with tempfile.TemporaryDirectory() as tmp:
        env = _fontconfig_env(tmp)
        # librsvg only reads pictures at or below the folder of the SVG file
        src = os.path.join(ASSETS, '.mockup-' + name + '.svg')
        with open(src, 'w') as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}">{body}</svg>')
        os.makedirs(OUT, exist_ok=True)
        try:
            subprocess.run(['rsvg-convert', src, '-o', os.path.join(OUT, name + '.png')], env=env, check=True)
        finally:
            os.remove(src)


def main():
    g = 'images/game/'
    render('mock_play', play_field(['rock', 'scissors', 'scissors', 'paper', 'rock', 'paper', 'scissors',
                                    'rock']))
    render('mock_play_right', play_field(['fever', 'fever2', 'fever', 'fever2', 'fever', 'fever', 'fever2',
                                          'fever'], 'character/legends/oni_attack_02.png', 'right', False) +
           img(g + 'TUK_btn_fever.png', 10, 100, 0, 0.5, flip=True) +
           img(g + 'TUK_btn_fever.png', W - 10, 100, 1, 0.5))
    title = play_field(['paper', 'rock', 'rock', 'scissors', 'paper', 'scissors', 'rock', 'paper'],
                       'character/street/jin_idle_01.png', buttons=False)
    title += img(g + 'TUK_title.png', W / 2, H / 2 + 255)
    title += img(g + 'TUK_btn_ranking.png', 12, 100, 0, 0.5) + img(g + 'TUK_btn_start.png', W / 2, 100)
    title += img(g + 'TUK_btn_shop.png', W - 12, 100, 1, 0.5) + img(g + 'TUK_btn_option.png', W - 16, H - 62, 1)
    render('mock_title', title)
    over = play_field(['rock', 'scissors', 'scissors', 'paper', 'rock', 'paper', 'scissors', 'rock'],
                      buttons=False)
    cx, cy = W / 2, H / 2
    over += img(g + 'TUK_popup_bg_big.png', cx, cy + 46) + img(g + 'TUK_popup_title_rip.png', cx - 4, cy + 310)
    over += img(g + 'TUK_popup_text_score.png', cx, cy + 158) + img(g + 'TUK_popup_text_top3.png', cx, cy - 72)
    over += img(g + 'TUK_popup_bg_score.png', cx - 2, cy + 66) + label('420', cx - 2, cy + 71, 85, '#ff0', sw=0)
    for i, (y, row) in enumerate(((-138, '1. AAA - 1004'), (-194, '2. KEN - 999'), (-255, '3. MEI - 820'))):
        over += label(row, cx, cy + y, 42, '#ffd900' if i == 1 else '#fff', '#000', 6)
    over += img(g + 'TUK_btn_ranking.png', 12, 100, 0, 0.5) + img(g + 'TUK_btn_start.png', W / 2, 100)
    over += img(g + 'TUK_btn_shop.png', W - 12, 100, 1, 0.5) + img(g + 'TUK_btn_option.png', W - 16, H - 62, 1)
    render('mock_game_over', over)
    shop = play_field([], buttons=False) + f'<rect width="{W}" height="{H}" fill="#000" opacity="0.55"/>'
    shop += img(g + 'TUK_popup_bg_shop_pack_title.png', cx, H - 316)
    shop += img(g + 'TUK_sub_title_purple.png', cx, H - 316 + 88)
    shop += img(g + 'TUK_popup_bg_shop_pack_title.png', cx, H - 316)
    shop += label('DOJO', cx, H - 311, 56, '#464646', sw=0, font='Cherry Bomb')
    shop += img(g + 'icon_shop_pack_title_navi.png', cx + 242, H - 310)
    shop += img(g + 'TUK_popup_bg_shop.png', cx, cy - 102)
    shop += label('PLAY 10 GAMES', cx, cy + 155, 36, '#464646', '#fff', 0, 'Cherry Bomb')
    shop += label('3/10', cx, cy + 94, 60, '#c30900', '#440300', 0)
    shop += img('character/dojo/goro_name.png', cx, cy - 67)
    shop += img('character/dojo/goro_idle_01.png', cx + 39, cy - 224)
    shop += img(g + 'TUK_btn_left.png', cx - 268, 100) + img(g + 'TUK_btn_right.png', cx + 268, 100)
    shop += img(g + 'TUK_btn_shop_select.png', cx, 100) + img(g + 'TUK_btn_go_back.png', W - 16, H - 62, 1)
    render('mock_shop', shop)


if __name__ == '__main__':
    main()


def popup_mocks():
    g = 'images/game/'
    cx, cy = W / 2, H / 2
    dim = f'<rect width="{W}" height="{H}" fill="#000" opacity="0.75"/>'
    base = play_field(['rock', 'scissors', 'paper', 'rock', 'paper', 'scissors', 'rock', 'paper'], buttons=False) + dim
    pause = base + img(g + 'TUK_popup_bg_pause.png', cx, cy) + img(g + 'TUK_popup_title_pause.png', cx, cy + 141)
    pause += img(g + 'TUK_btn_sound.png', cx - 172, cy + 6) + img(g + 'TUK_btn_vibrate_off.png', cx, cy + 10)
    pause += img(g + 'TUK_btn_home.png', cx + 172, cy + 10) + img(g + 'TUK_btn_go_back.png', W - 16, H - 62, 1)
    render('mock_pause', pause)
    pw, ph = size_of(g + 'TUK_popup_bg_settings.png')
    px, py = cx - pw / 2, cy + 60 - ph / 2
    st = base + img(g + 'TUK_popup_bg_settings.png', cx, cy + 60)
    st += img(g + 'TUK_popup_title_settings.png', px + pw / 2, py + ph / 2 + 236)
    st += img(g + 'TUK_btn_effect.png', px + pw / 2 - 172, py + ph / 2 + 92)
    st += img(g + 'TUK_btn_bgm_off.png', px + pw / 2, py + ph / 2 + 92)
    st += img(g + 'TUK_btn_vibrate.png', px + pw / 2 + 172, py + ph / 2 + 96)
    st += img(g + 'TUK_btn_ranking_world.png', px + pw / 2 - 88, py + ph / 2 - 80)
    render('mock_settings', st)
    bw, bh = size_of(g + 'TUK_popup_bg_boost.png')
    bx, by = cx - bw / 2, cy + 52 - bh / 2
    bo = base + img(g + 'TUK_popup_bg_boost.png', cx, cy + 52)
    bo += img(g + 'TUK_popup_title_boost.png', bx + bw / 2, by + bh - 65)
    bo += label('520', bx + bw / 2, by + bh / 2 + 18, 132, '#ffed00', '#693b00', 0, 'Cherry Bomb')
    bo += img(g + 'btn_boost.png', bx + bw / 2, by + 95)
    render('mock_boost', bo)
    gw, gh = size_of(g + 'TUK_popup_bg_give_up.png')
    gy = cy - gh / 2
    gu = base + img(g + 'TUK_popup_bg_give_up.png', cx, cy) + img(g + 'TUK_popup_title_give_up.png', cx, gy + gh / 2 + 210)
    gu += img(g + 'TUK_icon_rock.png', cx, gy + gh / 2 + 41)
    gu += img(g + 'TUK_btn_paper_quit.png', cx - 128, gy + gh / 2 - 172)
    gu += img(g + 'TUK_btn_scissors_quit.png', cx + 128, gy + gh / 2 - 172)
    render('mock_give_up', gu)
    ew, eh = size_of(g + 'TUK_popup_bg_get.png')
    ex, ey = cx - ew / 2, cy + 25 - eh / 2
    ge = base + img(g + 'shine_effect.png', cx, cy + 25, scale=4, opacity=0.8) + img(g + 'TUK_popup_bg_get.png', cx, cy + 25)
    ge += img(g + 'TUK_popup_title_get.png', ex + ew / 2, ey + eh - 64)
    ge += img('character/legends/oni_name.png', ex + ew / 2, ey + eh / 2 + 131)
    ge += img('character/legends/oni_idle_01.png', ex + ew / 2 + 39, ey + eh / 2 - 26)
    ge += img(g + 'btn_ok.png', ex + ew / 2, ey + 87)
    render('mock_get', ge)
    nw, nh = size_of(g + 'TUK_popup_bg_new_record.png')
    bcx, bcy = cx, 288
    nr = base + img(g + 'TUK_popup_bg_new_record.png', bcx, bcy)
    nr += img(g + 'TUK_popup_title_new_record.png', bcx - 225, bcy + 188)
    nr += label('1004', bcx + 22, bcy + 196, 108, '#ba0000', '#f0f3f3', 0, 'Cherry Bomb')
    for i, x in enumerate((-196, 0, 196)):
        nr += img(g + 'TUK_btn_name_control.png', bcx + x, bcy - 106)
        nr += label('KEN'[i], bcx + x, bcy + 66, 105, '#ffd900', '#533d29', 0, 'Cherry Bomb')
    nr += img(g + 'TUK_btn_name_enter.png', bcx + 252, bcy + 190)
    render('mock_new_record', nr)


popup_mocks()
