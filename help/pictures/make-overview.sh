#!/bin/bash
# Draws overview-de.svg and overview-en.svg: the main window with numbered
# callouts and a legend in each edition's language. Run from this folder.
out=.
callout() { # x y n
  echo "<circle cx=\"$1\" cy=\"$2\" r=\"7\" fill=\"#1565c0\"/><text x=\"$1\" y=\"$(($2+3))\" font-size=\"9\" font-weight=\"bold\" fill=\"#ffffff\" text-anchor=\"middle\">$3</text>"
}
button() { # x y w h text [fill] [color]
  echo "<rect x=\"$1\" y=\"$2\" width=\"$3\" height=\"$4\" rx=\"2\" fill=\"${6:-#e4e4e4}\" stroke=\"#808080\"/><text x=\"$(($1+$3/2))\" y=\"$(($2+$4/2+3))\" font-size=\"7.5\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"${7:-#000000}\">$5</text>"
}
icon() { # x y kind
  local x=$1 y=$2
  echo "<rect x=\"$x\" y=\"$y\" width=\"15\" height=\"15\" fill=\"#ffffff\" stroke=\"#707070\"/>"
  case $3 in
    fit) echo "<rect x=\"$((x+3))\" y=\"$((y+3))\" width=\"9\" height=\"9\" fill=\"none\" stroke=\"#000\"/><path d=\"M$((x+1)) $((y+1))l3 3M$((x+14)) $((y+1))l-3 3M$((x+1)) $((y+14))l3 -3M$((x+14)) $((y+14))l-3 -3\" stroke=\"#000\"/>";;
    redraw) echo "<path d=\"M$((x+12)) $((y+8)) A4.5 4.5 0 1 1 $((x+9)) $((y+4))\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.5\"/><path d=\"M$((x+8)) $((y+1))l3 2.5l-3.5 1.5z\" fill=\"#000\"/>";;
    zin) echo "<circle cx=\"$((x+6))\" cy=\"$((y+6))\" r=\"4\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.3\"/><path d=\"M$((x+9)) $((y+9))l4 4M$((x+4)) $((y+6))h4M$((x+6)) $((y+4))v4\" stroke=\"#000\" stroke-width=\"1.3\"/>";;
    zout) echo "<circle cx=\"$((x+6))\" cy=\"$((y+6))\" r=\"4\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.3\"/><path d=\"M$((x+9)) $((y+9))l4 4M$((x+4)) $((y+6))h4\" stroke=\"#000\" stroke-width=\"1.3\"/>";;
    orig) echo "<path d=\"M$((x+2)) $((y+11))q4 -10 11 -6\" fill=\"none\" stroke=\"#008000\" stroke-width=\"1.4\"/><rect x=\"$((x+8))\" y=\"$((y+9))\" width=\"5\" height=\"5\" fill=\"#fff\" stroke=\"#000\" stroke-width=\"0.8\"/><path d=\"M$((x+9)) $((y+11))l1.2 1.2l2 -2.5\" fill=\"none\" stroke=\"#000\" stroke-width=\"0.8\"/>";;
    ends) echo "<path d=\"M$((x+3)) $((y+11))L$((x+12)) $((y+4))\" stroke=\"#000\"/><rect x=\"$((x+1))\" y=\"$((y+9))\" width=\"4\" height=\"4\" fill=\"none\" stroke=\"#0000ff\"/><rect x=\"$((x+10))\" y=\"$((y+2))\" width=\"4\" height=\"4\" fill=\"none\" stroke=\"#0000ff\"/>";;
    small) echo "<text x=\"$((x+8))\" y=\"$((y+10))\" font-size=\"6\" font-weight=\"bold\" text-anchor=\"middle\">&lt;0.1</text>";;
    open) echo "<path d=\"M$((x+4)) $((y+12))A5 5 0 1 1 $((x+11)) $((y+12))\" fill=\"none\" stroke=\"#ff0000\" stroke-width=\"1.3\"/><rect x=\"$((x+2))\" y=\"$((y+10))\" width=\"4\" height=\"4\" fill=\"none\" stroke=\"#0000ff\"/><rect x=\"$((x+9))\" y=\"$((y+10))\" width=\"4\" height=\"4\" fill=\"none\" stroke=\"#0000ff\"/>";;
    hide) echo "<rect x=\"$((x+3))\" y=\"$((y+3))\" width=\"9\" height=\"9\" fill=\"none\" stroke=\"#0000ff\"/><path d=\"M$((x+2)) $((y+13))L$((x+13)) $((y+2))\" stroke=\"#ff0000\" stroke-width=\"1.5\"/>";;
    corner) echo "<path d=\"M$((x+2)) $((y+12))L$((x+8)) $((y+4))L$((x+13)) $((y+12))\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.2\"/><rect x=\"$((x+6))\" y=\"$((y+2))\" width=\"4\" height=\"4\" fill=\"none\" stroke=\"#0000ff\"/>";;
    stop) echo "<circle cx=\"$((x+8))\" cy=\"$((y+8))\" r=\"6.5\" fill=\"#d00000\"/><rect x=\"$((x+4))\" y=\"$((y+4))\" width=\"6\" height=\"6\" fill=\"#ffffff\"/>";;
  esac
}
schematic() {
cat <<S
<rect x="0.5" y="0.5" width="479" height="341" fill="#f0f0f0" stroke="#505050"/>
<rect x="1" y="1" width="478" height="17" fill="#2b4f81"/>
<text x="8" y="13" font-size="10" font-weight="bold" fill="#ffffff">Trellane: dragon.DXF</text>
<rect x="1" y="18" width="478" height="16" fill="#fbfbfb"/>
<g font-size="10"><text x="8" y="30">Datei</text><text x="44" y="30">Analyse</text><text x="92" y="30">Hilfe</text><text x="122" y="30">Demo-DXF</text><text x="180" y="30">Demo-Clip</text></g>
<rect x="4" y="38" width="326" height="262" fill="#ffffff" stroke="#808080"/>
<g fill="none" stroke-width="1.2">
<path d="M60 250 L90 200 L100 160 L130 120 L170 100" stroke="#000000"/>
<path d="M170 100 A70 70 0 0 1 270 170" stroke="#ff0000"/>
<path d="M270 170 L280 230 L240 260 L200 240" stroke="#000000"/>
<path d="M200 240 A50 50 0 0 0 110 250 " stroke="#ff0000"/>
<path d="M110 250 L60 250" stroke="#000000"/>
<path d="M150 180 A22 22 0 1 1 150 181" stroke="#ff0000"/>
</g>
<rect x="8" y="42" width="66" height="30" fill="#f0f0f0" stroke="#a0a0a0"/>
<g font-size="7.5"><text x="12" y="51" font-weight="bold">Position</text><text x="12" y="60">x: 12.5</text><text x="12" y="69">y: 40.2</text></g>
<text x="10" y="294" font-size="8">Info</text>
<rect x="4" y="304" width="258" height="30" fill="#f0f0f0" stroke="#a0a0a0"/>
<g font-size="7.5" font-weight="bold"><text x="7" y="322">Ansicht:</text><text x="128" y="322">Kontrolle:</text></g>
$(icon 38 311 fit)$(icon 56 311 redraw)$(icon 74 311 zin)$(icon 92 311 zout)$(icon 110 311 orig)
$(icon 170 311 ends)$(icon 188 311 small)$(icon 206 311 open)$(icon 224 311 hide)$(icon 242 311 corner)
<rect x="266" y="304" width="64" height="30" fill="#f0f0f0" stroke="#a0a0a0"/>
<text x="270" y="313" font-size="7" font-weight="bold">Kontrolle</text>
<text x="270" y="323" font-size="7.5" fill="#008000">Ecken: 12</text>
<text x="270" y="331" font-size="7">95.3</text>
<rect x="336" y="40" width="138" height="62" fill="#f0f0f0" stroke="#a0a0a0"/>
<text x="346" y="50" font-size="7.5" font-weight="bold">Grafik [Millimeter]</text>
<g font-size="7.5"><text x="346" y="62">Linien</text><text x="420" y="62">2311</text><text x="346" y="74">Bögen</text><text x="420" y="74">148</text>
<text x="346" y="86">Höhe:</text><rect x="400" y="78" width="60" height="10" fill="#ffffff" stroke="#a0a0a0"/><text x="404" y="86">120.5</text>
<text x="346" y="98">Breite:</text><rect x="400" y="90" width="60" height="10" fill="#ffffff" stroke="#a0a0a0"/><text x="404" y="98">98.3</text></g>
$(button 340 108 130 20 "Öffne DXF-Datei")
<rect x="340" y="132" width="130" height="30" rx="2" fill="#fff3c4" stroke="#808080"/>
<text x="405" y="145" font-size="7.5" font-weight="bold" text-anchor="middle">Start:</text>
<text x="405" y="156" font-size="7.5" font-weight="bold" text-anchor="middle">Aufbereitung-Korrektur</text>
$(button 340 166 130 20 "Konvertierung: Linien zu Bögen")
$(button 340 190 130 20 "Konturen glätten")
$(button 340 214 130 20 "Undo" "#e4e4e4" "#909090")
$(button 340 238 130 20 "Grafik (.DXF) speichern")
<rect x="336" y="262" width="138" height="38" fill="#f0f0f0" stroke="#a0a0a0"/>
<text x="342" y="272" font-size="7.5" font-weight="bold"> Einstellungen</text>
$(button 342 277 60 18 "Laden")$(button 408 277 60 18 "Speichern")
$(button 340 306 130 20 "Exit")
$(callout 250 26 1)$(callout 200 150 2)$(callout 336 50 3)$(callout 336 118 4)$(callout 336 147 5)
$(callout 336 176 6)$(callout 336 200 7)$(callout 336 224 8)$(callout 336 248 9)$(callout 336 286 10)
$(callout 336 316 11)$(callout 83 299 12)$(callout 206 299 13)$(callout 298 299 14)$(callout 86 57 15)
S
}
write() { # file legend-lines...
  local file=$1; shift
  local n=$#
  local h=$((352 + n*15 + 4))
  {
    echo "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"480\" height=\"$h\" viewBox=\"0 0 480 $h\">"
    echo "<g font-family=\"Arial\">"
    schematic
    local i=1 y=360
    for line in "$@"; do
      callout 9 $y $i
      echo "<text x=\"22\" y=\"$((y+4))\" font-size=\"10.5\">$line</text>"
      i=$((i+1)); y=$((y+15))
    done
    echo "</g></svg>"
  } > "$file"
}
write $out/overview-en.svg \
 "Menus: Datei (open, save, print, exit, reload), Analyse, Hilfe, Demo-DXF ..." \
 "Canvas: left click zooms in, right click zooms out, so does the wheel" \
 "Size of the drawing in millimetres, number of lines and arcs" \
 "Open a DXF file" \
 "Correction \"Aufbereitung-Korrektur\": once per drawing, before 6 and 7" \
 "Convert small lines to arcs within the tolerance T" \
 "Smooth contours within the tolerances T and TL" \
 "Undo the last conversion or smoothing (one step)" \
 "Save the drawing as a DXF file of lines and arcs" \
 "Settings profiles (.PRO): load and save" \
 "Exit: saves the settings and ends the program" \
 "View: fit all, redraw, zoom in, zoom out, overlay of the drawing as loaded" \
 "Checks: end points, &lt; 0.1 mm, open contours, hide markers, corners" \
 "Result of the last check; the angle of the corner under the pointer" \
 "Pointer position (x, y in mm); the status line shows progress"
write $out/overview-de.svg \
 "Menüs: Datei (Öffnen, Speichern, Drucken, Exit, neu laden), Analyse, Hilfe ..." \
 "Zeichenfläche: Linksklick vergrößert, Rechtsklick verkleinert, ebenso das Mausrad" \
 "Größe der Zeichnung in Millimetern, Zahl der Linien und Bögen" \
 "Eine DXF-Datei öffnen" \
 "\"Aufbereitung-Korrektur\": einmal je Zeichnung, vor 6 und 7" \
 "Kleine Linien innerhalb der Toleranz T in Kreisbögen umwandeln" \
 "Konturen innerhalb der Toleranzen T und TL glätten" \
 "Letzte Konvertierung oder Glättung rückgängig machen (ein Schritt)" \
 "Die Zeichnung als DXF-Datei aus Linien und Bögen speichern" \
 "Einstellungs-Profile (.PRO): Laden und Speichern" \
 "Exit: speichert die Einstellungen und beendet das Programm" \
 "Ansicht: alles zeigen, neu zeichnen, vergrößern, verkleinern, Original überlagern" \
 "Kontrolle: Endpunkte, &lt; 0.1 mm, offene Konturen, ausblenden, Ecken" \
 "Ergebnis der letzten Kontrolle; der Winkel der Ecke unter dem Mauszeiger" \
 "Mausposition (x, y in mm); die Statuszeile zeigt den Fortschritt"
