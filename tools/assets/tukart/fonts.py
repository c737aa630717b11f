"""Copies the game's three fonts from Debian font packages under the names the game uses.

game_over.ttf is Px IBM VGA8 with its em square doubled (the outlines are untouched), so
that the splash sayings, set at 140 points, come out as small pixel lettering. Only the
unitsPerEm field of the 'head' table changes; the digital signature table, which the change
would invalidate, is dropped and the checksums are recomputed.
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


def scale_em(src_bytes, factor, drop=('DSIG',)):
    """Rewrites an sfnt with head.unitsPerEm multiplied by `factor`."""
    sfnt_version, num_tables = struct.unpack('>IH', src_bytes[:6])
    tables = {}
    for i in range(num_tables):
        tag, _, off, length = struct.unpack('>4sIII', src_bytes[12 + 16 * i:28 + 16 * i])
        tables[tag.decode('latin1')] = bytearray(src_bytes[off:off + length])
    for t in drop:
        tables.pop(t, None)
    head = tables['head']
    upem = struct.unpack('>H', head[18:20])[0] * factor
    head[18:20] = struct.pack('>H', upem)
    head[8:12] = b'\0\0\0\0'  # checkSumAdjustment, fixed below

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
        with open(os.path.join(out_dir, target), 'wb') as f:
            f.write(data)
        shutil.copyfile(licence, os.path.join(out_dir, 'LICENSE-' + os.path.splitext(target)[0] + '.txt'))
