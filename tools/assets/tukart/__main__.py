"""Entry point: python3 -m tukart [pictures|skeletons|sounds|fonts ...] (default: everything)."""
import json
import os
import sys

from . import common, fonts, ui


def load_catalogue():
    with open(os.path.join(common.ASSETS, 'plain', 'character', 'character_package.json')) as f:
        return json.load(f)


def main(argv):
    steps = argv or ['fonts', 'pictures', 'skeletons', 'sounds']
    if 'fonts' in steps:
        fonts.generate()
    if 'pictures' in steps:
        ui.generate(load_catalogue())
    if 'skeletons' in steps:
        from . import anims
        anims.generate()
    common.render_all(os.environ.get('TUK_KEEP_SVG'))
    if 'sounds' in steps:
        from . import audio
        audio.generate(load_catalogue())


if __name__ == '__main__':
    main(sys.argv[1:])
