#!/bin/bash
# Draws control-de.svg and control-en.svg: the check icons, the frame
# "Kontrolle" and the analysis dialog, with a legend. Run from this folder.
out=.
eval "$(sed -n '/^callout()/,/^}/p;/^icon()/,/^}/p' make-overview.sh)"
top() {
cat <<S
<rect x="0.5" y="0.5" width="479" height="86" fill="#f0f0f0" stroke="#a0a0a0"/>
<g transform="translate(6,20) scale(2)">
<text x="2" y="19" font-size="7.5" font-weight="bold">Kontrolle:</text>
$(icon 44 8 ends)$(icon 64 8 small)$(icon 84 8 open)$(icon 104 8 hide)$(icon 124 8 corner)
$(icon 150 8 stop)
</g>
<rect x="338" y="14" width="136" height="62" fill="#ffffff" stroke="#a0a0a0"/>
<text x="344" y="28" font-size="11" font-weight="bold">Kontrolle</text>
<text x="344" y="48" font-size="12" fill="#008000">Offene Kontur:</text>
<text x="344" y="68" font-size="12" fill="#ff0000">Gefunden !</text>
$(callout 110 12 1)$(callout 150 12 2)$(callout 190 12 3)$(callout 230 12 4)$(callout 270 12 5)$(callout 322 12 6)$(callout 466 12 7)
<rect x="0.5" y="94" width="250" height="178" fill="#f0f0f0" stroke="#505050"/>
<rect x="1" y="94" width="249" height="17" fill="#2b4f81"/>
<text x="8" y="106" font-size="10" font-weight="bold" fill="#ffffff">Analyse</text>
<rect x="8" y="120" width="234" height="94" fill="none" stroke="#a0a0a0"/>
<rect x="12" y="115" width="52" height="10" fill="#f0f0f0"/><text x="14" y="124" font-size="9" font-weight="bold">Geometrie</text>
<g font-size="9.5">
<text x="14" y="142">Kleinster Radius:</text><rect x="150" y="132" width="84" height="14" fill="#fff" stroke="#808080"/><text x="154" y="143"> .35</text>
<text x="14" y="162">Größter Radius:</text><rect x="150" y="152" width="84" height="14" fill="#fff" stroke="#808080"/><text x="154" y="163"> 412.5</text>
<text x="14" y="182">Kleinster Bogenumfang:</text><rect x="150" y="172" width="84" height="14" fill="#fff" stroke="#808080"/><text x="154" y="183"> .2461</text>
<text x="14" y="202">Kleinste Linie:</text><rect x="150" y="192" width="84" height="14" fill="#fff" stroke="#808080"/><text x="154" y="203"> .1125</text>
</g>
<text x="14" y="230" font-size="9.5" fill="#008000">Ok ! Keine offene Kontur gefunden.</text>
<text x="14" y="245" font-size="9.5" fill="#008000">Ok ! Keine Länge &lt; 0.1 mm.</text>
<rect x="85" y="251" width="80" height="18" rx="2" fill="#e4e4e4" stroke="#808080"/><text x="125" y="264" font-size="9" font-weight="bold" text-anchor="middle">Exit</text>
$(callout 240 104 8)
<g fill="none" stroke-width="1.6">
<path d="M290 250 L310 200 L330 180 L360 170" stroke="#000"/>
<path d="M360 170 A60 60 0 0 1 450 210" stroke="#ff0000"/>
<path d="M450 210 L440 250" stroke="#000"/>
</g>
<g fill="none" stroke="#0000ff" stroke-width="1.2">
<rect x="287" y="247" width="6" height="6"/><rect x="437" y="247" width="6" height="6"/>
</g>
<path d="M310 200 L330 180" stroke="#000" stroke-width="1.6"/>
<rect x="326" y="176" width="8" height="8" fill="none" stroke="#0000ff" stroke-width="1.2"/>
<text x="338" y="196" font-size="10" fill="#000">170.5</text>
S
}
write() { # file legend-lines...
  local file=$1; shift
  local n=$#
  local h=$((284 + n*15 + 4))
  {
    echo "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"480\" height=\"$h\" viewBox=\"0 0 480 $h\">"
    echo "<g font-family=\"Arial\">"
    top
    local i=1 y=290
    for line in "$@"; do
      case $line in
        "   "*) echo "<text x=\"22\" y=\"$((y+4))\" font-size=\"10.5\">${line#   }</text>" ;;
        "!"*) echo "<text x=\"4\" y=\"$((y+4))\" font-size=\"10.5\" font-style=\"italic\">${line#!}</text>" ;;
        *) callout 9 $y $i
           echo "<text x=\"22\" y=\"$((y+4))\" font-size=\"10.5\">$line</text>"
           i=$((i+1)) ;;
      esac
      y=$((y+15))
    done
    echo "</g></svg>"
  } > "$file"
}
write $out/control-en.svg \
 "End points: marks both ends of every line and arc" \
 "Marks every line or arc shorter than 0.1 mm; the frame shows the count" \
 "Open contours: marks ends that meet no other end" \
 "Hides the markers" \
 "Corners: marks where a contour changes direction by more than 0.1 degree;" \
 "   the pointer over a marker shows its angle (180 = straight on)" \
 "Stop: ends a running search (shown only while one runs)" \
 "Frame \"Kontrolle\": the check shown and its result" \
 "Menu \"Analyse\": smallest and largest radius, smallest arc and line," \
 "   open contours, elements shorter than 0.1 mm" \
"!Drawings of more than 10000 elements (corners: 5000) ask before a search."
write $out/control-de.svg \
 "Endpunkte: markiert beide Enden jeder Linie und jedes Bogens" \
 "Markiert jede Linie und jeden Bogen unter 0.1 mm; der Rahmen zeigt die Zahl" \
 "Offene Konturen: markiert Enden, die kein anderes Ende treffen" \
 "Blendet die Markierungen aus" \
 "Ecken: markiert, wo eine Kontur die Richtung um mehr als 0.1 Grad ändert;" \
 "   der Mauszeiger über einer Markierung zeigt ihren Winkel (180 = gerade)" \
 "Stopp: beendet eine laufende Suche (nur während der Suche sichtbar)" \
 "Rahmen \"Kontrolle\": die gezeigte Kontrolle und ihr Ergebnis" \
 "Menü \"Analyse\": kleinster und größter Radius, kleinster Bogen und Linie," \
 "   offene Konturen, Elemente unter 0.1 mm" \
"!Zeichnungen mit mehr als 10000 Elementen (Ecken: 5000) fragen vor der Suche."
