#!/usr/bin/env python3
"""Draws poses of a skeleton animation to a PNG strip, for reviewing the generated skeletons.

Usage: preview_skeleton.py NAME ANIMATION T1 [T2 ...] [--out FILE] [--bg IMAGE] [--pad]
Curves are evaluated as linear (stepped keys hold): close enough to judge the poses.
"""
import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tukart.common import ASSETS  # noqa: E402


def sample(keys, t, fields, default):
    if not keys:
        return default
    prev = keys[0]
    if t <= prev.get('time', 0):
        return tuple(prev.get(f, d) for f, d in zip(fields, default))
    for k in keys[1:]:
        if t < k.get('time', 0):
            if prev.get('curve') == 'stepped':
                return tuple(prev.get(f, d) for f, d in zip(fields, default))
            t0, t1 = prev.get('time', 0), k.get('time', 0)
            u = (t - t0) / (t1 - t0) if t1 > t0 else 1
            return tuple(prev.get(f, d) + (k.get(f, d) - prev.get(f, d)) * u for f, d in zip(fields, default))
        prev = k
    return tuple(prev.get(f, d) for f, d in zip(fields, default))


def sample_colour(keys, t):
    if not keys:
        return 1.0
    def alpha(k):
        return int(k['color'][6:8], 16) / 255
    prev = keys[0]
    if t <= prev.get('time', 0):
        return alpha(prev)
    for k in keys[1:]:
        if t < k.get('time', 0):
            if prev.get('curve') == 'stepped':
                return alpha(prev)
            u = (t - prev.get('time', 0)) / (k['time'] - prev.get('time', 0))
            return alpha(prev) + (alpha(k) - alpha(prev)) * u
        prev = k
    return alpha(prev)


def sample_attachment(keys, t, default):
    name = default
    for k in keys or []:
        if k.get('time', 0) <= t:
            name = k['name']
    return name


def pose_svg(doc, atlas, anim_name, t, W, H):
    anim = doc['animations'][anim_name]
    bones = {}
    for b in doc['bones']:
        tl = anim.get('bones', {}).get(b['name'], {})
        # As the format defines them: translate and rotate add to the setup pose, scale multiplies it.
        dx, dy = sample(tl.get('translate'), t, ('x', 'y'), (0, 0))
        (dr,) = sample(tl.get('rotate'), t, ('value',), (0,))
        ks, ky = sample(tl.get('scale'), t, ('x', 'y'), (1, 1))
        x, y = b.get('x', 0) + dx, b.get('y', 0) + dy
        r = b.get('rotation', 0) + dr
        sx, sy = b.get('scaleX', 1) * ks, b.get('scaleY', 1) * ky
        local = f'translate({x},{y}) rotate({r}) scale({sx},{sy})'
        parent = bones.get(b.get('parent'), '')
        bones[b['name']] = (parent + ' ' + local).strip()
    skin = doc['skins'][0]['attachments']
    out = ''
    for s in doc['slots']:
        stl = anim.get('slots', {}).get(s['name'], {})
        name = sample_attachment(stl.get('attachment'), t, s.get('attachment'))
        if not name:
            continue
        a = skin[s['name']][name]
        reg = a.get('path', name)
        page, (rx, ry, rw, rh) = atlas[reg]
        alpha = sample_colour(stl.get('rgba'), t) if 'rgba' in stl else int(s.get('color', 'ffffffff')[6:8], 16) / 255
        tr = (f"{bones[s['bone']]} translate({a.get('x', 0)},{a.get('y', 0)}) rotate({a.get('rotation', 0)}) "
              f"scale({a.get('scaleX', 1)},{-a.get('scaleY', 1)})")
        out += (f'<g transform="{tr}" opacity="{alpha:.3f}"><svg x="{-rw / 2}" y="{-rh / 2}" width="{rw}" '
                f'height="{rh}" viewBox="{rx} {ry} {rw} {rh}"><image href="anims/{page}" width="{atlas["@" + page][0]}" '
                f'height="{atlas["@" + page][1]}"/></svg></g>')
    return f'<g transform="matrix(1,0,0,-1,{W / 2},{H / 2})">{out}</g>'


def read_atlas(path):
    regions, page, name = {}, None, None
    for line in open(path).read().splitlines():
        if not line.strip():
            page = None
            continue
        if page is None:
            page = line.strip()
            continue
        if line.startswith('size:'):
            regions['@' + page] = tuple(int(v) for v in line.split(':')[1].split(','))
        elif line.startswith('bounds:'):
            regions[name] = (page, tuple(int(v) for v in line.split(':')[1].split(',')))
        elif ':' not in line:
            name = line.strip()
    return regions


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('name')
    ap.add_argument('animation')
    ap.add_argument('times', nargs='+', type=float)
    ap.add_argument('--out', default=None)
    ap.add_argument('--bg', default='images/game/TUK_bg.png')
    ap.add_argument('--pad', action='store_true')
    ap.add_argument('--scale', type=float, default=0.35)
    args = ap.parse_args()
    W, H = (960 if args.pad else 720), 1280
    doc = json.load(open(os.path.join(ASSETS, 'anims', args.name + '.json')))
    atlas = read_atlas(os.path.join(ASSETS, 'anims', args.name + '.atlas'))
    frames = ''
    for i, t in enumerate(args.times):
        bg = f'<image href="{args.bg}" x="{(W - 960) / 2}" y="0" width="960" height="1280"/>' if args.bg else \
            f'<rect width="{W}" height="{H}" fill="#000"/>'
        frames += (f'<svg x="{i * (W + 10)}" y="0" width="{W}" height="{H}">{bg}'
                   f'{pose_svg(doc, atlas, args.animation, t, W, H)}</svg>')
    total_w = len(args.times) * (W + 10)
    src = os.path.join(ASSETS, '.preview.svg')
    out = args.out or f'/tmp/tuk-sheets/anim_{args.name}_{args.animation}.png'
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(src, 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{total_w * args.scale}" height="{H * args.scale}" '
                f'viewBox="0 0 {total_w} {H}">{frames}</svg>')
    try:
        subprocess.run(['rsvg-convert', src, '-o', out], check=True)
    finally:
        os.remove(src)
    print(out)


if __name__ == '__main__':
    main()
