// The texts of the German edition, wegweis.
#include "helpview.h"

namespace trellane::help {

// Holds the German wording of the help viewer as one constant Edition, and picks an edition by
// language and a page's texts by number. The frame takes its title, tool tips and lock name from
// the Edition, while makepage turns the links into the contents page and the blocks of the other
// pages into labels and pictures. Page numbers tie the parts together: a link's target, an entry
// in pages and a place in pagering must agree. The data is built on the first call and only read
// afterwards.
const Edition& german()
{
    // The lambda is called on the spot, so ed holds its result, and the static makes this happen
    // once, on the first call. Later calls return the same object. Building it inside the function
    // also avoids any dependence on the order in which globals of different source files are
    // initialised.
    static const Edition ed = [] {
        Edition e;
        // Also selects the pictures: with german, the name "control" is looked up as
        // control-de.png, control-de.svg, control.png and control.svg, in that order, and the
        // first that exists is used.
        e.lang = Lang::german;
        // Becomes part of the lock file's name, here trellane-wegweis.lock. Two editions sharing
        // this value would block each other from starting.
        e.program = "wegweis";
        // The page caption is appended directly, so the blank at the end is needed: page 7 gives
        // "Hilfe: Konturen glätten".
        e.prefix = "Hilfe: ";
        // Set by the frame's constructor and replaced as soon as Form_Load opens page 1, so it is
        // hardly seen in normal use.
        e.designcaption = "Trellane-Hilfe";
        e.contentsheading = "Inhalt:";
        // A picture name without folder, language suffix or file ending; picturepath adds those.
        e.contentspicture = "contents";
        e.tipcontents = "Inhalt";
        e.tipprevious = "Vorige Seite";
        // QString reads these literals as UTF-8, so the file must stay in that encoding or the
        // umlauts come out wrong.
        e.tipnext = "Nächste Seite";
        e.tipclose = "Schließen";
        // Each entry is object name, visible text and target page, and the labels appear on the
        // contents page in this order. The targets follow the ring after page 1: 6, 2, 3, 7, 9, 4,
        // 40. A target must be in pagering: openlink hides the contents page first, and showpage
        // then ignores an unknown number, which would leave the area under the toolbar empty. The
        // text need not match the caption of the page it opens, as "Benutzung der Software" leads
        // to "Programmfunktionen".
        e.links = {
            {"Label2", "Benutzung der Software", 6},
            {"Label6", "Datei - Einstellungen", 2},
            {"Label7", "Konvertierung: Linien zu Bögen", 3},
            {"Label8", "Konturen glätten", 7},
            {"Label5", "Kontrollfunktionen", 9},
            {"Label3", "Systemvoraussetzungen und Hinweise", 4},
            {"Label4", "Nutzungsbedingungen - Garantie", 40},
        };
        using B = Block;
        // Each entry is number, caption and blocks, and the blocks appear in the order given. Page
        // 1 has none because makepage builds it from the links. Lookup goes by number, so the
        // order of entries does not affect next and previous, but the first entry is also what
        // pagetext falls back to. A new page needs its number in pagering and unloadorder as well,
        // and it must stay below 41, the size of pages_. Text blocks are shown as rich text, so a
        // literal < or > is written as an entity. Neighbouring string pieces join without a
        // separator, so a piece that ends between words needs its own blank.
        e.pages = {
            {1, "Inhalt", {}},
            {6, "Programmfunktionen", {
                {B::heading, "Programmfunktionen:"},
                {B::picture, "overview"},
            }},
            // Page 2 has no caption: the frame then reads "Hilfe: ".
            {2, "", {
                {B::heading, "Datei:"},
                {B::text,
                 "<p><b>Öffnen:</b> Die Schaltfläche \"Öffne DXF-Datei\" oder das Menü \"Datei\" &gt; "
                 "\"Öffnen\" fragt nach einer DXF-Datei; ihr Pfad muss \".DXF\" enthalten (groß oder "
                 "klein), sonst erscheint \"No &gt;.DXF&lt; !?\". Trellane speichert seine "
                 "Einstellungen, übergibt die Datei dem Lader <i>load</i> und schließt sich. Der Lader "
                 "liest die Zeichnung und startet Trellane neu; die Zeichnung erscheint eingepasst, mit "
                 "der Zahl ihrer Linien und Bögen und ihrer Höhe und Breite in Millimetern. Sie wird "
                 "so verschoben, dass ihre linke untere Ecke bei 0, 0 liegt.</p>"
                 "<p>\"Datei\" &gt; \"DXF neu laden\" lädt die letzte Zeichnung noch einmal, so wie sie "
                 "auf der Platte liegt. Das Menü \"Demo-DXF\" öffnet eine von sieben Demo-Zeichnungen.</p>"
                 "<p><b>Speichern und Drucken:</b> \"Grafik (.DXF) speichern\" (oder \"Datei\" &gt; "
                 "\"Speichern\") schreibt die Zeichnung als einfache DXF-Datei aus Linien und Bögen; "
                 "\"Datei\" &gt; \"Drucken\" druckt sie auf eine A4-Seite.</p>"
                 "<p><b>Exit</b> fragt \"Exit ?\"; \"Ja\" speichert die Einstellungen und beendet "
                 "Trellane.</p>"},
                {B::heading, "Einstellungen: Laden und Speichern"},
                {B::text,
                 "<p>Trellane hält seine Einstellungen (die Toleranz T der Konvertierung, T und TL "
                 "des Glättens, die Option TL, die Überlagerung \"Orginal\" und die Fensterposition) "
                 "in <i>work/ground.pro</i> und liest sie bei jedem Start.</p>"
                 "<p>Im Rahmen \"Einstellungen\" schreibt \"Speichern\" sie in ein eigenes Profil: der "
                 "Name wird in Großbuchstaben geschrieben und erhält die Endung .PRO. \"Laden\" liest "
                 "ein Profil (*.PRO) zurück, so kann jede Art von Zeichnung ihre eigenen Toleranzen "
                 "behalten.</p>"},
            }},
            {3, "Linien zu Bögen", {
                {B::heading, "Konvertierung: Linien zu Bögen"},
                {B::picture, "convert-dialog"},
                {B::text,
                 "<p>Kurven kommen in DXF-Dateien oft als Ketten kurzer gerader Linien an (auch "
                 "Splines und Ellipsen kommen so an). \"Konvertierung: Linien zu Bögen\" ersetzt jede "
                 "Kette aus zwei oder mehr Linien einer Kontur, die auf einem Kreis liegen, durch "
                 "Kreisbögen und die übrigen Ketten durch weniger Linien.</p>"
                 "<p>Vorher muss die Korrektur für die Zeichnung gelaufen sein: die Schaltfläche "
                 "\"Start: Aufbereitung-Korrektur\", einmal je Zeichnung, wandelt winzige Bögen in "
                 "Linien, verbindet zu kleine Linien, teilt Elemente, wo andere auf ihnen enden, "
                 "löscht doppelte Elemente, fasst Linien einer Geraden und Bögen eines Kreises "
                 "zusammen und schließt Lücken unter 0.1 mm. Sie kann nicht rückgängig gemacht "
                 "werden; ihr \"Abbruch - Exit\" lädt die Zeichnung stattdessen neu.</p>"},
                {B::picture, "convert-sketch"},
                {B::text,
                 "<p><b>Toleranz T:</b> Im Dialog \"Kleine Linien zu Kreisbögen\" wird T mit dem "
                 "Schieberegler oder als Zahl eingestellt, von 0.01 bis 2 mm (anfangs 0.1). Jede Linie "
                 "einer Kette muss innerhalb von T am Bogen liegen, der sie ersetzt: ein kleines T "
                 "erhält die Form und ergibt viele kurze Bögen, ein größeres T ergibt weniger, längere "
                 "Bögen und kann feine Einzelheiten glätten. Ein Wert außerhalb von 0.01 bis 2 wird "
                 "abgewiesen (\"T außerhalb Wertbereich (0.01 bis 2)\"). \"Start\" führt die "
                 "Konvertierung aus, \"Abbruch\" beendet sie nach der Frage \"Vorgang abbrechen ?\" "
                 "und gibt die Zeichnung unverändert zurück. Am Ende zeigt der Dialog die Linien und "
                 "Bögen vorher und nachher.</p>"
                 "<p><b>Wiederholen mit wachsendem T:</b> klein beginnen (etwa 0.05), das Ergebnis "
                 "ansehen, dann mit 0.1, 0.2 ... erneut konvertieren, bis die Ketten kleiner Linien "
                 "verschwunden sind. Jeder Lauf arbeitet auf dem Ergebnis des vorigen.</p>"
                 "<p><b>Undo:</b> Die Schaltfläche \"Undo\" (Frage \"Undo ?\") stellt die Zeichnung "
                 "wieder her, wie sie vor der letzten Konvertierung oder Glättung war; es gibt einen "
                 "Schritt Undo.</p>"},
            }},
            {7, "Konturen glätten", {
                {B::picture, "smooth-dialog"},
                {B::text,
                 "<p>\"Konturen glätten\" beseitigt kleine Knicke entlang einer Kontur: eine Linie und "
                 "ein Bogen werden so verschoben, dass sie tangential ineinander übergehen, zwei Bögen, "
                 "die mit einem Knick zusammenstoßen, werden durch zwei tangentiale Bögen ersetzt, und "
                 "in die Ecken zwischen Linie und Bogen und zwischen zwei Bögen kommen kleine "
                 "Rundungsbögen. Punkte, an denen drei oder mehr Elementenden zusammentreffen, bleiben "
                 "wie sie sind. Vorher muss die \"Aufbereitung-Korrektur\" gelaufen sein.</p>"},
                {B::picture, "smooth-sketch"},
                {B::text,
                 "<p><b>Toleranzen:</b> T (0.01 bis 2 mm, anfangs 0.1) begrenzt, wie weit das Glätten "
                 "die Kontur verändern darf. Ist \"Optional TL: Linien - Linien (=&gt;0.1)\" angekreuzt, "
                 "erhalten auch die Ecken zwischen zwei Linien Rundungsbögen, innerhalb von TL (0.1 "
                 "bis 2 mm, anfangs 0.15). Ein Wert außerhalb seines Bereichs wird abgewiesen. "
                 "Zeichnungen mit mehr als 10000 Elementen fragen vorher, denn dort dauert das Glätten "
                 "länger.</p>"
                 "<p><b>Wiederholen mit wachsendem T:</b> zuerst mit kleinem T glätten und, wo Knicke "
                 "bleiben, noch einmal mit größerem.</p>"
                 "<p><b>Undo:</b> Die Schaltfläche \"Undo\" stellt die Zeichnung wieder her, wie sie vor "
                 "der letzten Glättung war; \"Abbruch\" während des Laufs tut das sofort.</p>"},
            }},
            {9, "Kontrollfunktionen", {
                {B::picture, "control"},
            }},
            {4, "Systemvoraussetzungen und Hinweise", {
                {B::heading, "Systemvoraussetzungen:"},
                {B::text,
                 "<ul>"
                 "<li>Ein 64-Bit-PC mit Linux: Debian 12 oder eine ähnliche Distribution, mit "
                 "grafischer Oberfläche (X11 oder Wayland).</li>"
                 "<li>Qt 6.4 oder neuer (Widgets und SVG); ein Bildschirm mit mindestens 1024 x 768 "
                 "Bildpunkten.</li>"
                 "<li>Jeder PC der letzten zehn Jahre; 4 GB Speicher reichen reichlich, auch für die "
                 "größten Zeichnungen.</li>"
                 "<li>Bauen aus dem Quelltext: <i>bash tools/build.sh run</i> installiert die "
                 "fehlenden Debian-Pakete (CMake, Ninja, g++, Qt 6, dxflib), baut und startet Trellane; "
                 "<i>bash tools/build.sh test</i> führt die Tests aus. Die Programme liegen in "
                 "<i>build/trellane/</i>.</li>"
                 "</ul>"},
                {B::heading, "Hinweise:"},
                {B::text,
                 "<ul>"
                 "<li>Eine Zeichnung fasst höchstens 999.999 Linien und 149.999 Bögen.</li>"
                 "<li>DXF-Dateien: ASCII-DXF der Versionen R12 bis R2018 mit Linien, Bögen, Kreisen, "
                 "Polylinien, Splines, Ellipsen und Blockeinfügungen, in Millimetern (andere Einheiten "
                 "werden umgerechnet). Splines und Ellipsen werden zu Ketten kurzer Linien, die die "
                 "Konvertierung in Bögen verwandelt. Texte, Schraffuren und Bemaßungen bleiben weg; "
                 "binäre DXF-Dateien können nicht gelesen werden.</li>"
                 "<li>Die Reihenfolge der Arbeit: Öffnen, \"Aufbereitung-Korrektur\" (einmal je "
                 "Zeichnung), Konvertierung, Glätten, Speichern.</li>"
                 "<li>Trellane ist für Bilder gemacht (Logos, Schilder, Verzierungen, Bilder zum "
                 "Schneiden oder Gravieren), nicht für Funktionsteile: Korrektur, Konvertierung und "
                 "Glätten verändern die Geometrie innerhalb der gewählten Toleranzen.</li>"
                 "</ul>"},
            }},
            // The caption is the contents link's title behind a blank.
            {40, " Nutzungsbedingungen - Garantie", {
                {B::text,
                 "<p><b>Nutzungsbedingungen - Garantie</b></p>"
                 "<p>Trellane ist freie Software: Sie können es unter den Bedingungen der GNU General "
                 "Public License, wie von der Free Software Foundation veröffentlicht, weitergeben "
                 "und/oder verändern, entweder gemäß Version 3 der Lizenz oder (nach Ihrer Wahl) jeder "
                 "späteren Version (GPL-3.0-or-later). Der vollständige Text steht in der Datei "
                 "LICENSE des Quelltexts und unter https://www.gnu.org/licenses/. Der Lader verwendet die Bibliothek dxflib "
                 "(GPL-2.0-or-later).</p>"
                 "<p>Trellane wird in der Hoffnung verbreitet, dass es nützlich ist, aber OHNE JEDE "
                 "GEWÄHRLEISTUNG, sogar ohne die stillschweigende Gewährleistung der MARKTREIFE oder "
                 "der EIGNUNG FÜR EINEN BESTIMMTEN ZWECK. Einzelheiten stehen in der GNU General "
                 "Public License.</p>"
                 "<p>Korrektur, Konvertierung und Glätten verändern eine Zeichnung. Prüfen Sie jedes "
                 "Ergebnis und jede daraus gemachte Werkzeugbahn, bevor eine Maschine sie fährt; wer "
                 "die Maschine bedient, ist für das verantwortlich, was sie tut.</p>"},
            }},
        };
        return e;
    }();
    // The reference stays valid until the program ends. MDIForm1 depends on this, since it stores
    // a reference to the edition and not a copy.
    return ed;
}

// Every value other than german gives the English edition, so a further Lang value would need its
// own branch here. picturepath makes the same two-way choice for the file suffix and would have to
// change with it.
const Edition& edition(Lang lang)
{
    return lang == Lang::german ? german() : english();
}

// Searches from the front and returns the first entry with the number, so a second entry with the
// same number would never be found. For page 7 of the German edition it passes 1, 6, 2 and 3 and
// stops at the fifth entry. The result refers into ed, so ed must outlive it and its pages must
// not be changed meanwhile.
const Pagetext& pagetext(const Edition& ed, int page)
{
    for (const Pagetext& p : ed.pages) {
        if (p.number == page) {
            return p;
        }
    }
    // An unknown number gets the first entry, which in the German edition is page 1 with its
    // caption and no blocks, so callers need no check for a missing page. This relies on pages
    // having at least one entry, because front() on an empty vector is undefined.
    return ed.pages.front();
}

}  // namespace trellane::help
