"""Shared palette, SVG building blocks and the deterministic rasteriser.

Every picture is written as SVG text and rasterised with rsvg-convert; the PNG is then
re-encoded by optipng with all ancillary chunks stripped, so a rerun on the same tool
versions reproduces the committed bytes exactly.
"""
import concurrent.futures
import os
import subprocess
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..', '..'))
ASSETS = os.path.join(ROOT, 'assets')
TOOLS = os.path.join(ROOT, 'tools', 'assets')

# --- one palette for the whole game -------------------------------------------------------
INK = '#1b1030'          # outlines and deep shadows
INK_SOFT = '#3a2660'
WHITE = '#ffffff'
CREAM = '#fff4dc'
ROCK = ('#f2453a', '#b3231f', '#ff8c73')       # base, dark, light
PAPER = ('#3d8bff', '#1f56c8', '#93c4ff')
SCISSORS = ('#ffc21f', '#d98200', '#ffe67a')
FEVER = ('#d436c8', '#7b21c4', '#ff8cf0')
GOLD = ('#ffc21f', '#c97a00', '#fff08a')
GREEN = ('#5ee04a', '#23962a', '#b6ff9a')
PURPLE = ('#7b4cff', '#4a22b8', '#b9a2ff')
TEAL = ('#25c9c0', '#0f7f86', '#8ff5e8')
ORANGE = ('#ff8a1f', '#c24f00', '#ffc27a')
GREY = ('#9aa0b8', '#5c6078', '#d7dbec')
SKY_TOP = '#160d38'
SKY_MID = '#3b1d6e'
SKY_LOW = '#a23a7a'
SKY_GLOW = '#ff8a5c'

FONT_DISPLAY = 'Cherry Bomb'      # assets/fonts/Sabo-Filled.otf
FONT_PIXEL = 'Px IBM CGA-2y'      # assets/fonts/Commodore.ttf
OUTLINE = 6


def svg(w, h, body, defs=''):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}"><defs>{defs}</defs>{body}</svg>')


def f2(v):
    """Numbers in SVG and JSON text with at most two decimals and no trailing zeros."""
    s = f'{v:.2f}'.rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def lin(gid, stops, x1=0, y1=0, x2=0, y2=1):
    st = ''.join(f'<stop offset="{f2(o)}" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{st}</linearGradient>')


def rad(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    st = ''.join(f'<stop offset="{f2(o)}" stop-color="{c}" stop-opacity="{f2(a)}"/>' for o, c, a in stops)
    fxy = f' fx="{fx}" fy="{fy}"' if fx is not None else ''
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{fxy}>{st}</radialGradient>'


def rrect(x, y, w, h, r, fill, stroke=INK, sw=OUTLINE, extra=''):
    s = f' stroke="{stroke}" stroke-width="{f2(sw)}"' if stroke else ''
    return (f'<rect x="{f2(x)}" y="{f2(y)}" width="{f2(w)}" height="{f2(h)}" rx="{f2(r)}" '
            f'fill="{fill}"{s} {extra}/>')


def circle(cx, cy, r, fill, stroke=INK, sw=OUTLINE, extra=''):
    s = f' stroke="{stroke}" stroke-width="{f2(sw)}"' if stroke else ''
    return f'<circle cx="{f2(cx)}" cy="{f2(cy)}" r="{f2(r)}" fill="{fill}"{s} {extra}/>'


def path(d, fill, stroke=INK, sw=OUTLINE, extra=''):
    s = (f' stroke="{stroke}" stroke-width="{f2(sw)}" stroke-linejoin="round" stroke-linecap="round"'
         if stroke else '')
    return f'<path d="{d}" fill="{fill}"{s} {extra}/>'


def poly(points, fill, stroke=INK, sw=OUTLINE, extra=''):
    d = 'M' + ' L'.join(f'{f2(x)},{f2(y)}' for x, y in points) + ' Z'
    return path(d, fill, stroke, sw, extra)


def text(x, y, s, size, fill, font=FONT_DISPLAY, sw=OUTLINE * 2, stroke=INK, anchor='middle',
         extra=''):
    """Text with a thick outline drawn behind the fill (paint-order)."""
    st = (f' stroke="{stroke}" stroke-width="{f2(sw)}" stroke-linejoin="round" paint-order="stroke"'
          if stroke and sw else '')
    s = s.replace('&', '&amp;').replace('<', '&lt;')
    return (f'<text x="{f2(x)}" y="{f2(y)}" font-family="{font}" font-size="{f2(size)}" '
            f'text-anchor="{anchor}" fill="{fill}"{st} {extra}>{s}</text>')


def group(body, tx=0, ty=0, rot=0, sx=1, sy=None, extra=''):
    t = []
    if tx or ty:
        t.append(f'translate({f2(tx)},{f2(ty)})')
    if rot:
        t.append(f'rotate({f2(rot)})')
    if sx != 1 or (sy is not None and sy != sx):
        t.append(f'scale({f2(sx)},{f2(sy if sy is not None else sx)})')
    tr = f' transform="{" ".join(t)}"' if t else ''
    return f'<g{tr} {extra}>{body}</g>'


def star(cx, cy, r_out, r_in, n=5, rot=-90):
    import math
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def glossy_panel(x, y, w, h, r, base, dark, light, sw=OUTLINE, lip=10):
    """A raised panel: dark lip below, base face, soft highlight on the upper half."""
    out = rrect(x, y + lip, w, h - lip, r, dark, sw=sw)
    out += rrect(x, y, w, h - lip, r, base, sw=sw)
    out += rrect(x + sw * 1.6, y + sw * 1.6, w - sw * 3.2, (h - lip) * 0.42, max(r - sw, 2), light,
                 stroke=None, extra='opacity="0.55"')
    return out


# --- rasterising ----------------------------------------------------------------------------
_jobs = []


def add_png(rel_path, svg_text):
    """Queues an SVG to be rasterised to assets/<rel_path>."""
    _jobs.append((rel_path, svg_text))


def _fontconfig_env(tmp):
    conf = os.path.join(tmp, 'fonts.conf')
    with open(conf, 'w') as f:
        f.write('<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
                f'<dir>{os.path.join(ASSETS, "fonts")}</dir>'
                f'<cachedir>{os.path.join(tmp, "cache")}</cachedir></fontconfig>')
    env = dict(os.environ)
    env['FONTCONFIG_FILE'] = conf
    return env


def render_all(keep_svg_dir=None):
    """Rasterises every queued picture in parallel and re-encodes it deterministically."""
    jobs = list(_jobs)
    _jobs.clear()
    with tempfile.TemporaryDirectory() as tmp:
        env = _fontconfig_env(tmp)
        subprocess.run(['fc-cache', '-f'], env=env, check=True, capture_output=True)

        def one(job):
            rel, text_ = job
            out = os.path.join(ASSETS, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            src = os.path.join(tmp, rel.replace('/', '__') + '.svg')
            with open(src, 'w') as f:
                f.write(text_)
            if keep_svg_dir:
                os.makedirs(keep_svg_dir, exist_ok=True)
                with open(os.path.join(keep_svg_dir, os.path.basename(src)), 'w') as f:
                    f.write(text_)
            subprocess.run(['rsvg-convert', '-f', 'png', '-o', out, src], env=env, check=True)
            subprocess.run(['optipng', '-quiet', '-o2', '-strip', 'all', out], check=True)
            return rel

        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
            for _ in pool.map(one, jobs):
                pass
    return [j[0] for j in jobs]
