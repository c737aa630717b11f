#!/usr/bin/env bash
# Renders review sheets of the generated art into a folder (default /tmp/tuk-sheets):
# every picture on a checkerboard, a greyscale sign check, and a mock-up of the play field.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
assets="$here/../../assets"
out="${1:-/tmp/tuk-sheets}"
mkdir -p "$out"
montage_dir() {
  local name="$1"; shift
  montage -background '#5a4a6a' -fill white -pointsize 11 -label '%f\n%wx%h' "$@" \
    -geometry '+6+6' -tile 8x "$out/$name.png"
}
cd "$assets/images/game"
montage_dir images_buttons TUK_btn_*.png btn_*.png
montage_dir images_popups TUK_popup_*.png TUK_sub_title_purple.png icon_shop_pack_title_navi.png
montage_dir images_misc TUK_block_*.png TUK_gage_*.png TUK_icon_*.png TUK_title.png logo_vorlix.png \
  balloon_boost*.png shine_effect.png TUK_line_die.png
montage_dir images_ipad ipad/*.png
cd "$assets/character"
montage_dir characters */*_01.png */*_02.png */*_03.png */*_name.png
cd "$assets/images/game"
convert TUK_block_rock.png TUK_block_paper.png TUK_block_scissors.png TUK_block_fever.png TUK_block_fever2.png \
  TUK_btn_rock.png TUK_btn_paper.png TUK_btn_scissors.png +append -colorspace Gray "$out/signs_grey.png"
