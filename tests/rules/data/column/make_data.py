#!/usr/bin/env python3
"""Writes the fixture files of the column and fighter tests.

Pictures are flat-coloured PNGs of known sizes; skeletons are small Spine 4.1 files with the
animation and event names the game plays, and one atlas page; sounds are placeholder bytes (the
tests play them on a recording device that accepts any bytes). Run from this folder; needs only
the standard library.
"""
import json
import os
import struct
import zlib


def png(path, width, height, rgba):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    rows = b"".join(b"\0" + bytes(rgba) * width for _ in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


# Blocks: one colour per sign, the two fever pictures of different sizes so a test can tell them.
png("images/game/TUK_block_rock.png", 120, 120, (200, 0, 0, 255))
png("images/game/TUK_block_scissors.png", 120, 120, (0, 200, 0, 255))
png("images/game/TUK_block_paper.png", 120, 120, (0, 0, 200, 255))
png("images/game/TUK_block_fever.png", 120, 120, (250, 150, 0, 255))
png("images/game/TUK_block_fever2.png", 120, 118, (250, 80, 0, 255))

# Fever gauge: background 100 x 20, fill and flash 90 x 12.
png("images/game/TUK_gage_fever_bg.png", 100, 20, (40, 40, 40, 255))
png("images/game/TUK_gage_fever_green.png", 90, 12, (0, 255, 0, 255))
png("images/game/TUK_gage_fever_white.png", 90, 12, (255, 255, 255, 255))

# Two characters of the package p1: c1 (80 x 100) and c2 (70 x 90).
for n in (1, 2):
    png("character/p1/c1_idle_%02d.png" % n, 80, 100, (10 * n, 0, 0, 255))
    png("character/p1/c2_idle_%02d.png" % n, 70, 90, (0, 10 * n, 0, 255))
for n in (1, 2, 3):
    png("character/p1/c1_attack_%02d.png" % n, 80, 100, (0, 0, 10 * n, 255))
    png("character/p1/c2_attack_%02d.png" % n, 70, 90, (0, 0, 20 * n, 255))

png("anims/fixture.png", 4, 4, (255, 255, 255, 255))


def skeleton(path, animations, events):
    doc = {
        "skeleton": {"hash": "tuk-column-fixture", "spine": "4.1.24", "x": -2, "y": -2, "width": 4,
                     "height": 4, "images": "./images/", "audio": ""},
        "bones": [{"name": "root"}],
        "slots": [{"name": "body", "bone": "root", "attachment": "dot"}],
        "skins": [{"name": "default", "attachments": {"body": {"dot": {"width": 4, "height": 4}}}}],
        "events": {name: {} for name in events},
        "animations": animations,
    }
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    with open(path.replace(".json", ".atlas"), "w") as f:
        f.write("fixture.png\n\tsize: 4, 4\n\tfilter: Linear, Linear\ndot\n\tbounds: 0, 0, 4, 4\n")


def timed(length, keys):
    """An animation `length` seconds long (a bone key at its end) firing `keys` (time, event)."""
    return {
        "bones": {"root": {"translate": [{}, {"time": length}]}},
        "events": [{"time": t, "name": name} for t, name in keys],
    }


# Draw: six steps, one every 0.05 s from 0.05 s; 0.5 s long.
steps = [(0.05 * n, "move%d" % n) for n in range(1, 7)]
draw = {}
for side in ("left", "right"):
    for sign in ("rock", "scissors", "paper"):
        draw["draw_%s_%s" % (side, sign)] = timed(0.5, steps + [(0.4, "other")])
skeleton("anims/character_draw.json", draw, ["move%d" % n for n in range(1, 7)] + ["other"])

# Death: the fighter disappears at the "die" event, 0.25 s in; 1 s long.
skeleton("anims/die.json", {"die_left": timed(1.0, [(0.25, "die")]), "die_right": timed(1.0, [(0.25, "die")])},
         ["die"])

os.makedirs("sounds", exist_ok=True)
for name in ("punch_1", "thunder", "life_up", "kung_fu_voice_1", "kung_fu_voice_2", "kung_fu_voice_3",
             "kung_fu_voice_4", "own_punch"):
    with open("sounds/%s.mp3" % name, "wb") as f:
        f.write(b"placeholder sound\n")
