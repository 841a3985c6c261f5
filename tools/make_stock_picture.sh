#!/usr/bin/env bash
# Makes the stock picture of the picture report: white chess pieces in a row on a board
# receding to the left, soft focus, tinted light blue-violet (red and green equal, blue
# higher), light above so that blue text stays readable. Needs ImageMagick and the DejaVu
# fonts. Usage: tools/make_stock_picture.sh [OUT.png]
set -euo pipefail
out=${1:-$(dirname "$0")/../picture/resources/stock_picture.png}
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A board of 8 x 3 squares, seen from its right end, so that it recedes to the left.
convert -size 8x3 xc: -fx '(i+j)%2==1 ? 0.80 : 0.92' -filter point -resize 800x300! \
  -alpha set "$work/board.png"
convert "$work/board.png" -alpha set -virtual-pixel transparent -background none -mattecolor none \
  -distort Perspective '0,0 330,130  800,0 800,40  0,300 250,190  800,300 800,300' \
  "$work/board_p.png"

# Grey scene: light above, darker towards the bottom; the board; the pieces on it.
convert -size 800x800 gradient:'gray(100%)-gray(80%)' \
  "$work/board_p.png" -geometry +0+480 -composite \
  -font "$font" -fill white -stroke 'gray(62%)' -strokewidth 2 \
  -pointsize 250 -annotate +560+700 '♜' \
  -pointsize 215 -annotate +420+660 '♞' \
  -pointsize 180 -annotate +305+625 '♟' \
  -pointsize 150 -annotate +215+598 '♟' \
  -pointsize 125 -annotate +145+578 '♝' \
  -pointsize 100 -annotate +90+562 '♟' \
  -blur 0x3.5 -colorspace Gray "$work/scene.png"

# Tint: red = green = 0.86 L, blue = 0.58 L + 41%.
convert "$work/scene.png" -colorspace sRGB -type TrueColor \
  -channel RG -evaluate multiply 0.86 \
  -channel B -evaluate multiply 0.58 -evaluate add 41% +channel \
  -depth 8 -strip "PNG24:$out"
echo "wrote $out"
