"""Copies the game's three fonts from Debian font packages under the names the game uses.

game_over.ttf is Px IBM VGA8 with its em square doubled (the outlines are untouched), so
that the splash sayings, set at 140 points, come out as small pixel lettering. Only the
unitsPerEm field of the 'head' table changes; the digital signature table, which the change
would invalidate, is dropped and the checksums are recomputed.

Commodore.ttf is Px IBM CGA-2y with a plain zero: the original's slash, under the score's thick
outline, filled the counter and "0" read as a white pill. The zero keeps its outer outline and
gets one open rectangular counter, two pixels of wall on every side like the other digits.
"""
import os
import shutil
import struct

from .common import ASSETS

FONTS = [
    # (target, source file, licence file, package)
    ('Commodore.ttf', '/usr/share/fonts/pc/Px_IBM_CGA-2y.ttf', '/usr/share/doc/fonts-pc/copyright',
     'fonts-pc'),
    ('Sabo-Filled.otf', '/usr/share/fonts/opentype/cherrybomb/CherryBomb-Regular.otf',
     '/usr/share/doc/fonts-cherrybomb/copyright', 'fonts-cherrybomb'),
    ('game_over.ttf', '/usr/share/fonts/pc/Px_IBM_VGA8.ttf',
     '/usr/share/doc/fonts-pc/copyright', 'fonts-pc'),
]
GAME_OVER_EM_SCALE = 2


def _checksum(data):
    data += b'\0' * (-len(data) % 4)
    return sum(struct.unpack(f'>{len(data) // 4}I', data)) & 0xFFFFFFFF


def _read_tables(src_bytes):
    sfnt_version, num_tables = struct.unpack('>IH', src_bytes[:6])
    tables = {}
    for i in range(num_tables):
        tag, _, off, length = struct.unpack('>4sIII', src_bytes[12 + 16 * i:28 + 16 * i])
        tables[tag.decode('latin1')] = bytearray(src_bytes[off:off + length])
    return sfnt_version, tables


def scale_em(src_bytes, factor, drop=('DSIG',)):
    """Rewrites an sfnt with head.unitsPerEm multiplied by `factor`."""
    sfnt_version, tables = _read_tables(src_bytes)
    for t in drop:
        tables.pop(t, None)
    head = tables['head']
    upem = struct.unpack('>H', head[18:20])[0] * factor
    head[18:20] = struct.pack('>H', upem)
    return _write_tables(sfnt_version, tables)


def _glyph_index(tables, char):
    """The glyph of `char` from the font's format 4 (BMP) character map."""
    cmap = tables['cmap']
    count = struct.unpack('>H', cmap[2:4])[0]
    for i in range(count):
        platform, encoding, off = struct.unpack('>HHI', cmap[4 + 8 * i:12 + 8 * i])
        if struct.unpack('>H', cmap[off:off + 2])[0] != 4 or (platform, encoding) not in ((3, 1), (0, 3), (0, 4)):
            continue
        segs = struct.unpack('>H', cmap[off + 6:off + 8])[0] // 2
        ends = struct.unpack(f'>{segs}H', cmap[off + 14:off + 14 + 2 * segs])
        base = off + 16 + 2 * segs
        starts = struct.unpack(f'>{segs}H', cmap[base:base + 2 * segs])
        deltas = struct.unpack(f'>{segs}h', cmap[base + 2 * segs:base + 4 * segs])
        ranges_at = base + 4 * segs
        code = ord(char)
        for k in range(segs):
            if starts[k] <= code <= ends[k]:
                ro = struct.unpack('>H', cmap[ranges_at + 2 * k:ranges_at + 2 * k + 2])[0]
                if ro == 0:
                    return (code + deltas[k]) & 0xFFFF
                at = ranges_at + 2 * k + ro + 2 * (code - starts[k])
                g = struct.unpack('>H', cmap[at:at + 2])[0]
                return (g + deltas[k]) & 0xFFFF if g else 0
    raise ValueError(f'no glyph for {char!r}')


def _simple_glyph(contours):
    """TrueType glyph data for on-curve polygons (no hinting instructions)."""
    points = [p for c in contours for p in c]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    data = struct.pack('>hhhhh', len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        data += struct.pack('>H', end)
    data += struct.pack('>H', 0) + bytes([0x01] * len(points))
    for axis in (0, 1):
        last = 0
        for p in points:
            data += struct.pack('>h', p[axis] - last)
            last = p[axis]
    return data


def replace_glyph(src_bytes, char, contours, drop=('DSIG',)):
    """Rewrites an sfnt with the outline of `char` replaced by `contours` (same advance)."""
    sfnt_version, tables = _read_tables(src_bytes)
    for t in drop:
        tables.pop(t, None)
    long_loca = struct.unpack('>h', tables['head'][50:52])[0] == 1
    loca, glyf = tables['loca'], tables['glyf']
    n = len(loca) // (4 if long_loca else 2) - 1
    offsets = (struct.unpack(f'>{n + 1}I', loca) if long_loca
               else [o * 2 for o in struct.unpack(f'>{n + 1}H', loca)])
    target = _glyph_index(tables, char)
    glyphs = [bytes(glyf[offsets[i]:offsets[i + 1]]) for i in range(n)]
    glyphs[target] = _simple_glyph(contours)
    new_glyf, new_offsets = b'', []
    for g in glyphs:
        new_offsets.append(len(new_glyf))
        new_glyf += g + b'\0' * (-len(g) % 4)
    new_offsets.append(len(new_glyf))
    tables['glyf'] = bytearray(new_glyf)
    tables['loca'] = bytearray(struct.pack(f'>{n + 1}I', *new_offsets) if long_loca
                               else struct.pack(f'>{n + 1}H', *(o // 2 for o in new_offsets)))
    return _write_tables(sfnt_version, tables)


# Px IBM CGA-2y's zero in font units (a pixel is 100 wide and 200 high): its own outer outline,
# then one counter wound the other way.
PLAIN_ZERO = [
    [(0, 200), (0, 1200), (100, 1200), (100, 1400), (600, 1400), (600, 1200), (700, 1200), (700, 200),
     (600, 200), (600, 0), (100, 0), (100, 200)],
    [(200, 200), (500, 200), (500, 1200), (200, 1200)],
]


def _write_tables(sfnt_version, tables):
    tables['head'][8:12] = b'\0\0\0\0'  # checkSumAdjustment, fixed below

    tags = sorted(tables)
    n = len(tags)
    entry_selector = max(i for i in range(16) if 2 ** i <= n)
    search_range = 16 * 2 ** entry_selector
    header = struct.pack('>IHHHH', sfnt_version, n, search_range, entry_selector, n * 16 - search_range)
    offset = 12 + 16 * n
    directory, body = b'', b''
    for tag in tags:
        data = bytes(tables[tag])
        directory += struct.pack('>4sIII', tag.encode('latin1'), _checksum(data), offset, len(data))
        padded = data + b'\0' * (-len(data) % 4)
        body += padded
        offset += len(padded)
    font = bytearray(header + directory + body)
    adjust = (0xB1B0AFBA - _checksum(bytes(font))) & 0xFFFFFFFF
    head_off = 12 + 16 * n + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in tags[:tags.index('head')])
    font[head_off + 8:head_off + 12] = struct.pack('>I', adjust)
    return bytes(font)


def generate():
    out_dir = os.path.join(ASSETS, 'fonts')
    os.makedirs(out_dir, exist_ok=True)
    for target, src, licence, _pkg in FONTS:
        with open(src, 'rb') as f:
            data = f.read()
        if target == 'game_over.ttf':
            data = scale_em(data, GAME_OVER_EM_SCALE)
        elif target == 'Commodore.ttf':
            data = replace_glyph(data, '0', PLAIN_ZERO)
        with open(os.path.join(out_dir, target), 'wb') as f:
            f.write(data)
        shutil.copyfile(licence, os.path.join(out_dir, 'LICENSE-' + os.path.splitext(target)[0] + '.txt'))
