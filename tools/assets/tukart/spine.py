"""Writes skeletons in the Spine 4.1 JSON format with a libgdx text atlas beside them.

Only the subset the game's engine reads is used: bones, slots, a default skin of region
attachments, events, and animations with bone timelines (rotate, translate, scale), slot timelines
(attachment, rgba) and event keys. Curves are either "stepped" or the 4.x bezier control points
(absolute time and value, one group of four numbers per value channel). Region pictures are drawn
as SVG, packed into one or more pages and rasterised like every other picture.
"""
import hashlib
import base64
import json
import os

from .common import ASSETS, add_png, svg

PAD = 2

# Normalised cubic easings (x1, y1, x2, y2), as in CSS.
EASES = {
    'ease': (0.25, 0.1, 0.25, 1.0),
    'in': (0.42, 0.0, 1.0, 1.0),
    'out': (0.0, 0.0, 0.58, 1.0),
    'inout': (0.42, 0.0, 0.58, 1.0),
    'back': (0.34, 1.56, 0.64, 1.0),   # overshoots, then settles
}


def _num(v):
    v = round(v, 4)
    return int(v) if v == int(v) else v


class Region:
    def __init__(self, name, w, h, body, defs, page):
        self.name, self.w, self.h, self.body, self.defs, self.page = name, w, h, body, defs, page
        self.x = self.y = 0


class Animation:
    def __init__(self):
        self.bones = {}
        self.slots = {}
        self.events = []

    def _bone(self, bone, kind, keys, channels):
        out = []
        for i, key in enumerate(keys):
            t, values, curve = key[0], key[1], (key[2] if len(key) > 2 else 'linear')
            values = values if isinstance(values, (tuple, list)) else (values,)
            entry = {'time': _num(t)}
            for ch, v in zip(channels, values):
                entry[ch] = _num(v)
            if i + 1 < len(keys):
                nxt = keys[i + 1]
                nv = nxt[1] if isinstance(nxt[1], (tuple, list)) else (nxt[1],)
                c = _curve(curve, t, nxt[0], values, nv)
                if c is not None:
                    entry['curve'] = c
            out.append(entry)
        self.bones.setdefault(bone, {})[kind] = out
        return self

    def rotate(self, bone, keys):
        return self._bone(bone, 'rotate', keys, ('value',))

    def translate(self, bone, keys):
        return self._bone(bone, 'translate', keys, ('x', 'y'))

    def scale(self, bone, keys):
        return self._bone(bone, 'scale', keys, ('x', 'y'))

    def attachment(self, slot, keys):
        self.slots.setdefault(slot, {})['attachment'] = [{'time': _num(t), 'name': n} for t, n in keys]
        return self

    def rgba(self, slot, keys):
        """Keys of (time, alpha 0..1 or 'rrggbbaa', curve)."""
        out = []
        for i, key in enumerate(keys):
            t, c = key[0], key[1]
            curve = key[2] if len(key) > 2 else 'linear'
            colour = c if isinstance(c, str) else 'ffffff' + f'{round(max(0, min(1, c)) * 255):02x}'
            entry = {'time': _num(t), 'color': colour}
            if i + 1 < len(keys):
                nxt = keys[i + 1]
                a = _channels(colour)
                b = _channels(nxt[1] if isinstance(nxt[1], str) else 'ffffff' +
                              f'{round(max(0, min(1, nxt[1])) * 255):02x}')
                cv = _curve(curve, t, nxt[0], a, b)
                if cv is not None:
                    entry['curve'] = cv
            out.append(entry)
        self.slots.setdefault(slot, {})['rgba'] = out
        return self

    def event(self, t, name):
        self.events.append({'time': _num(t), 'name': name})
        return self

    def to_json(self):
        out = {}
        if self.slots:
            out['slots'] = self.slots
        if self.bones:
            out['bones'] = self.bones
        if self.events:
            out['events'] = sorted(self.events, key=lambda e: e['time'])
        return out


def _offsets_from_setup(keys, setup):
    """Translate keys are written here as positions, but the format adds a translate key to the
    bone's setup position: store each key (and its bezier values) as the offset from the setup."""
    sx, sy = setup
    if not sx and not sy:
        return
    for key in keys:
        key['x'] = _num(key['x'] - sx)
        key['y'] = _num(key['y'] - sy)
        curve = key.get('curve')
        if isinstance(curve, list) and len(curve) == 8:
            # per channel: time, value, time, value of the two control points
            for i, base in ((1, sx), (3, sx), (5, sy), (7, sy)):
                curve[i] = _num(curve[i] - base)


def _channels(colour):
    return tuple(int(colour[i:i + 2], 16) / 255 for i in range(0, 8, 2))


def _curve(kind, t0, t1, v0, v1):
    if kind == 'linear':
        return None
    if kind == 'stepped':
        return 'stepped'
    x1, y1, x2, y2 = EASES[kind]
    dt = t1 - t0
    out = []
    for a, b in zip(v0, v1):
        dv = b - a
        out += [_num(t0 + x1 * dt), _num(a + y1 * dv), _num(t0 + x2 * dt), _num(a + y2 * dv)]
    return out


class Skeleton:
    def __init__(self, name, pages=1):
        self.name = name
        self.page_count = pages
        self.regions = {}
        self.bones = [{'name': 'root'}]
        self.slots = []
        self.skin = {}
        self.events = set()
        self.animations = {}

    def region(self, name, w, h, body, defs='', page=0):
        assert name not in self.regions
        self.regions[name] = Region(name, int(w), int(h), body, defs, page)
        return name

    def bone(self, name, parent='root', x=0, y=0, rotation=0, scale=(1, 1)):
        b = {'name': name, 'parent': parent}
        if x:
            b['x'] = _num(x)
        if y:
            b['y'] = _num(y)
        if rotation:
            b['rotation'] = _num(rotation)
        if scale[0] != 1:
            b['scaleX'] = _num(scale[0])
        if scale[1] != 1:
            b['scaleY'] = _num(scale[1])
        self.bones.append(b)
        return name

    def slot(self, name, bone, attachment=None, alpha=1.0):
        s = {'name': name, 'bone': bone}
        if attachment:
            s['attachment'] = attachment
        if alpha != 1.0:
            s['color'] = 'ffffff' + f'{round(alpha * 255):02x}'
        self.slots.append(s)
        return name

    def attach(self, slot, region, x=0, y=0, rotation=0, scale=(1, 1), name=None):
        r = self.regions[region]
        a = {'x': _num(x), 'y': _num(y)}
        if rotation:
            a['rotation'] = _num(rotation)
        if scale != (1, 1):
            a['scaleX'], a['scaleY'] = _num(scale[0]), _num(scale[1])
        a['width'], a['height'] = r.w, r.h
        if name and name != region:
            a['path'] = region
        self.skin.setdefault(slot, {})[name or region] = a

    def anim(self, name):
        a = Animation()
        self.animations[name] = a
        return a

    def event(self, name):
        self.events.add(name)

    # --- output ------------------------------------------------------------------------------
    def _pack(self):
        sizes = []
        for page in range(self.page_count):
            regs = sorted((r for r in self.regions.values() if r.page == page), key=lambda r: (-r.h, r.name))
            width = 256
            while True:
                if max((r.w for r in regs), default=0) + 2 * PAD <= width:
                    x = y = PAD
                    shelf = 0
                    for r in regs:
                        if x + r.w + PAD > width:
                            x, y = PAD, y + shelf + PAD
                            shelf = 0
                        r.x, r.y = x, y
                        x += r.w + PAD
                        shelf = max(shelf, r.h)
                    height = y + shelf + PAD
                    if height <= width or width >= 2048:
                        break
                width *= 2
            h2 = 64
            while h2 < height:
                h2 *= 2
            sizes.append((width, h2))
        return sizes

    def page_name(self, page):
        return f'{self.name}.png' if page == 0 else f'{self.name}{page + 1}.png'

    def write(self):
        sizes = self._pack()
        chunks = []
        for page, (pw, ph) in enumerate(sizes):
            body, defs = '', ''
            lines = [self.page_name(page), f'size: {pw},{ph}', 'filter: Linear,Linear', 'pma: false']
            for r in sorted(self.regions.values(), key=lambda r: r.name):
                if r.page != page:
                    continue
                body += (f'<svg x="{r.x}" y="{r.y}" width="{r.w}" height="{r.h}" viewBox="0 0 {r.w} {r.h}" '
                         f'overflow="hidden">{r.body}</svg>')
                defs += r.defs
                lines += [r.name, f'bounds: {r.x},{r.y},{r.w},{r.h}']
            add_png('anims/' + self.page_name(page), svg(pw, ph, body, defs))
            chunks.append('\n'.join(lines))
        # pages are separated by a blank line
        atlas_text = '\n\n'.join(chunks) + '\n'
        os.makedirs(os.path.join(ASSETS, 'anims'), exist_ok=True)
        with open(os.path.join(ASSETS, 'anims', self.name + '.atlas'), 'w') as f:
            f.write(atlas_text)

        doc = {
            'skeleton': {'hash': '', 'spine': '4.1.24', 'x': -480, 'y': -640, 'width': 960, 'height': 1280,
                         'images': './images/', 'audio': ''},
            'bones': self.bones,
            'slots': self.slots,
            'skins': [{'name': 'default', 'attachments': self.skin}],
        }
        if self.events:
            doc['events'] = {e: {} for e in sorted(self.events)}
        setup = {b['name']: (b.get('x', 0), b.get('y', 0)) for b in self.bones}
        doc['animations'] = {}
        for n, a in self.animations.items():
            anim = a.to_json()
            for bone, timelines in anim.get('bones', {}).items():
                if 'translate' in timelines:
                    _offsets_from_setup(timelines['translate'], setup[bone])
            doc['animations'][n] = anim
        digest = hashlib.sha1(json.dumps(doc, sort_keys=True).encode()).digest()
        doc['skeleton']['hash'] = base64.b64encode(digest)[:11].decode()
        with open(os.path.join(ASSETS, 'anims', self.name + '.json'), 'w') as f:
            json.dump(doc, f, indent=1, separators=(',', ': '))
            f.write('\n')
