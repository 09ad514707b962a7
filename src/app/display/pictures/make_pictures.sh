#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Draws the scheme pictures that the configuration page shows, named as
# the display loads them. Needs ImageMagick; run from this folder.
set -e
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

# draw <file> <title> <elements...>: g1 g1r g2 g2s t1 t2 t3 p1 p2 single source
draw() {
  file=$1; title=$2; shift 2
  args=""
  supply=1; ret=1
  for e in "$@"; do [ "$e" = single ] && ret=0; done
  [ $supply = 1 ] && args="$args -stroke firebrick -strokewidth 6 -draw 'line 40,60 270,60'"
  [ $ret = 1 ] && args="$args -stroke royalblue -strokewidth 6 -draw 'line 40,150 270,150'"
  args="$args -stroke black -strokewidth 2 -fill whitesmoke -draw 'rectangle 270,40 310,170'"
  args="$args -stroke none -fill black -draw \"text 273,110 'Нагр.'\""
  for e in "$@"; do
    case $e in
      source) args="$args -stroke black -strokewidth 2 -fill moccasin -draw 'rectangle 10,40 40,170'";;
      g1) args="$args -stroke black -strokewidth 2 -fill white -draw 'circle 110,60 124,60' -stroke none -fill black -draw \"text 100,65 'G1'\"";;
      g1r) args="$args -stroke black -strokewidth 2 -fill white -draw 'circle 110,150 124,150' -stroke none -fill black -draw \"text 100,155 'G1'\"";;
      g2) args="$args -stroke black -strokewidth 2 -fill white -draw 'circle 110,150 124,150' -stroke none -fill black -draw \"text 100,155 'G2'\"";;
      g2s) args="$args -stroke black -strokewidth 2 -fill white -draw 'circle 110,60 124,60' -stroke none -fill black -draw \"text 100,65 'G2'\"";;
      t1) args="$args -stroke black -strokewidth 2 -draw 'line 170,60 170,35' -stroke none -fill black -draw \"text 160,30 't1'\"";;
      t2) args="$args -stroke black -strokewidth 2 -draw 'line 170,150 170,175' -stroke none -fill black -draw \"text 160,190 't2'\"";;
      t3) args="$args -stroke none -fill teal -draw 'rectangle 40,100 90,110' -fill black -draw \"text 45,95 'tхв'\"";;
      p1) args="$args -stroke black -strokewidth 2 -fill white -draw 'circle 220,45 228,45' -stroke none -fill black -draw \"text 232,40 'P1'\"";;
      p2) args="$args -stroke black -strokewidth 2 -fill white -draw 'circle 220,165 228,165' -stroke none -fill black -draw \"text 232,185 'P2'\"";;
    esac
  done
  eval convert -size 320x200 xc:white -font $font -pointsize 12 $args \
    -stroke none -fill black -pointsize 13 -draw "\"text 10,20 '$title'\"" -quality 90 "$file"
}

draw Zezizur.JPG "Схема узла учёта" g1 g2 t1 t2 p1 p2
draw 1.jpg "«ПОДАЧА»" g1 t1 t2 p1 p2
draw 2.jpg "«ОБРАТКА»" g1r t1 t2 p1 p2
draw 3.jpg "«ПОДАЧА+Р»" g1 g2 t1 t2 p1 p2
draw 4.jpg "«ОБРАТКА+P»" g1r g2s t1 t2 p1 p2
draw 5.jpg "«ОТКРЫТАЯ»" g1 g2 t1 t2 t3 p1 p2
draw 6.jpg "«РАСХОДОМЕР»" single g1
draw 7.jpg "«МАГИСТРАЛЬ»" single g1 t1 p1
draw 8.jpg "«ГВС Циркуляция»" g1 g2 t1 t2 t3 p1 p2
draw 9.jpg "«Тупиковая ГВС»" single g1 t1 t3 p1
draw 10.jpg "«Температура»" t1 t2
draw 11.jpg "«Расходомер V»" single g1
draw 12.jpg "«Источник»" source g1 g2 t1 t2 t3 p1 p2
