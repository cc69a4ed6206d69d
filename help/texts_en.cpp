// The texts of the English edition, help.
#include "helpview.h"

namespace trellane::help {

// Builds the English help edition as one constant object and gives every caller a reference to it.
// The first call runs a lambda that fills a local edition with the short interface texts, then the
// list of links, then the pages; later calls skip that work and return the same object. Links and
// pages are tied together by number: the last value of a link is the first value of the page it
// leads to. A change to a page number therefore has to be made in both lists.
const Edition& english()
{
    // A function-local static is initialised on the first call, and the language guarantees that
    // this happens once even if several threads arrive together. The lambda is there because the
    // edition is filled step by step while the finished object is const. If an allocation throws
    // in the middle, the static counts as not yet initialised and the next call starts the filling
    // again from an empty edition.
    static const Edition ed = [] {
        Edition e;
        // The language tag is set here by hand and nothing derives it from the texts, so an
        // edition copied as a start for another language needs its own value.
        e.lang = Lang::english;
        e.program = "help";
        // The blank at the end is part of the text: a page title joined directly behind it reads
        // "Help: Overview", and without it the two words would touch the colon.
        e.prefix = "Help: ";
        e.designcaption = "Help";
        // This heading carries a colon, while the tip for the same place and the title of page 1
        // are the bare word, so the three strings are kept apart and cannot replace one another.
        e.contentsheading = "Contents:";
        // A bare picture name without folder or extension, in the same form as the names in the
        // picture blocks below, such as "overview" or "smooth-sketch".
        e.contentspicture = "contents";
        e.tipcontents = "Contents";
        e.tipprevious = "Previous page";
        e.tipnext = "Next page";
        e.tipclose = "Close";
        // Each entry holds a label name, the visible text and the number of the target page. The
        // number makes the connection, not the wording: "Convert small lines to arcs" leads to 3,
        // and page 3 has the title "Convert: Small lines to arcs". All seven targets, 6, 2, 3, 7,
        // 9, 4 and 40, exist in the page list, which keeps the same order after page 1. Label
        // names and page numbers are not in ascending order, so neither can be worked out from the
        // position in the list.
        e.links = {
            {"Label2", "Overview", 6},
            {"Label6", "File and Profile", 2},
            {"Label7", "Convert small lines to arcs", 3},
            {"Label8", "Smooth contours", 7},
            {"Label5", "Control", 9},
            {"Label3", "System requirements - Hints !", 4},
            {"Label4", "Terms of Service - Warranty", 40},
        };
        using B = Block;
        // Each page has a number, a title and its blocks in reading order. Page 1 has no blocks;
        // the texts for the contents stand in the fields above. Text blocks hold HTML, so angle
        // brackets meant for the reader are written as entities, and each block closes the tags it
        // opens. The compiler joins neighbouring literals without a separator, so a piece whose
        // sentence runs on ends with a blank. Program labels and messages are quoted in German,
        // and the limits, such as T from 0.01 to 2 mm, are typed in by hand, so they must follow
        // the program when it changes.
        e.pages = {
            {1, "Contents", {}},
            {6, "Overview", {
                {B::heading, "Overview:"},
                {B::picture, "overview"},
            }},
            {2, "File and Profile ", {
                {B::heading, "File:"},
                {B::text,
                 "<p><b>Open:</b> the button \"Öffne DXF-Datei\" or the menu \"Datei\" &gt; \"Öffnen\" "
                 "asks for a DXF file; its path must contain \".DXF\" (in any case), otherwise the "
                 "message \"No &gt;.DXF&lt; !?\" appears. Trellane saves its settings, hands the file "
                 "to the loader <i>load</i> and closes. The loader reads the drawing and starts "
                 "Trellane again, which shows it fitted to the canvas, with its lines and arcs counted "
                 "and its height and width in millimetres; the drawing is moved so that its lower "
                 "left corner lies at 0, 0.</p>"
                 "<p>\"Datei\" &gt; \"DXF neu laden\" loads the last drawing again, as it is on disk. "
                 "The menu \"Demo-DXF\" opens one of seven demo drawings.</p>"
                 "<p><b>Save and print:</b> \"Grafik (.DXF) speichern\" (or \"Datei\" &gt; "
                 "\"Speichern\") writes the drawing as a simple DXF file of lines and arcs; "
                 "\"Datei\" &gt; \"Drucken\" prints it on an A4 page.</p>"
                 "<p><b>Exit</b> asks \"Exit ?\"; \"Ja\" saves the settings and ends Trellane.</p>"},
                {B::heading, "Profile: >Load and Save<"},
                {B::text,
                 "<p>Trellane keeps its settings (the tolerances T of the conversion, T and TL of the "
                 "smoothing, the option TL, the \"Orginal\" overlay and the window position) in "
                 "<i>work/ground.pro</i> and reads them at every start.</p>"
                 "<p>In the frame \"Einstellungen\", \"Speichern\" writes them to a profile of your "
                 "own: the name is written in capitals and gets the extension .PRO. \"Laden\" reads "
                 "a profile (*.PRO) back, so that each kind of drawing can keep its own tolerances.</p>"},
            }},
            {3, "Convert: Small lines to arcs", {
                {B::heading, "Convert small lines to arcs"},
                {B::picture, "convert-dialog"},
                {B::text,
                 "<p>Curves often reach a DXF file as runs of short straight lines (splines and "
                 "ellipses arrive this way too). \"Konvertierung: Linien zu Bögen\" replaces each run "
                 "of two or more lines of a contour that lie on a circle by circular arcs, and "
                 "the remaining runs by fewer lines.</p>"
                 "<p>The correction must have run for the drawing first: the button \"Start: "
                 "Aufbereitung-Korrektur\", once per drawing, turns tiny arcs into lines, joins "
                 "too-small lines, splits elements where others end on them, deletes duplicates, "
                 "merges collinear lines and arcs of one circle and closes gaps below 0.1 mm. It "
                 "cannot be undone; its \"Abbruch - Exit\" loads the drawing again instead.</p>"},
                {B::picture, "convert-sketch"},
                {B::text,
                 "<p><b>Tolerance T:</b> in the dialog \"Kleine Linien zu Kreisbögen\" set T with the "
                 "slider or type it, from 0.01 to 2 mm (0.1 at first). Each line of a run must lie "
                 "within T of the arc that replaces it: a small T keeps the shape and gives many short "
                 "arcs, a larger T gives fewer, longer arcs and may flatten fine details. A value "
                 "outside 0.01 to 2 is refused (\"T außerhalb Wertbereich (0.01 bis 2)\"). \"Start\" "
                 "runs the conversion, \"Abbruch\" stops it after the question \"Vorgang abbrechen "
                 "?\" and gives the drawing back unchanged. At the end the dialog shows the lines and "
                 "arcs before and after.</p>"
                 "<p><b>Repeat with a growing T:</b> start small (for instance 0.05), look at the "
                 "result, then convert again with 0.1, 0.2 ... until the runs of small lines are "
                 "gone. Each run works on the result of the one before.</p>"
                 "<p><b>Undo:</b> the button \"Undo\" (question \"Undo ?\") restores the drawing as it "
                 "was before the last conversion or smoothing; there is one step of undo.</p>"},
            }},
            {7, "Smooth contours", {
                {B::picture, "smooth-dialog"},
                {B::text,
                 "<p>\"Konturen glätten\" removes small kinks along a contour: a line and an arc are "
                 "moved so that they meet tangentially, two arcs that meet at a kink are replaced by "
                 "two tangent arcs, and small fillet arcs are put into the corners between a line and "
                 "an arc and between two arcs. Points where three or more element ends meet stay as "
                 "they are. The correction \"Aufbereitung-Korrektur\" must have run first.</p>"},
                {B::picture, "smooth-sketch"},
                {B::text,
                 "<p><b>Tolerances:</b> T (0.01 to 2 mm, 0.1 at first) bounds how far the smoothing "
                 "may change the contour. With \"Optional TL: Linien - Linien (=&gt;0.1)\" ticked, "
                 "corners between two lines get fillet arcs too, within TL (0.1 to 2 mm, 0.15 at "
                 "first). A value outside its range is refused. Drawings of more than 10000 elements "
                 "ask first, since the smoothing takes longer there.</p>"
                 "<p><b>Repeat with a growing T:</b> smooth with a small T first and again with a "
                 "larger one where kinks remain.</p>"
                 "<p><b>Undo:</b> the button \"Undo\" restores the drawing as it was before the last "
                 "smoothing; \"Abbruch\" during the run does the same at once.</p>"},
            }},
            {9, "Control", {
                {B::picture, "control"},
            }},
            {4, "System requiements - Hints", {
                {B::heading, "System requirements:"},
                {B::text,
                 "<ul>"
                 "<li>A 64-bit PC with Linux: Debian 12 or a similar distribution, with a graphical "
                 "desktop (X11 or Wayland).</li>"
                 "<li>Qt 6.4 or later (Widgets and SVG); a screen of at least 1024 x 768 pixels.</li>"
                 "<li>Any PC of the last ten years; 4 GB of memory are plenty, also for the largest "
                 "drawings.</li>"
                 "<li>To build from source: <i>bash tools/build.sh run</i> installs the missing "
                 "Debian packages (CMake, Ninja, g++, Qt 6, dxflib), builds and starts Trellane; "
                 "<i>bash tools/build.sh test</i> runs the tests. The programs lie in "
                 "<i>build/trellane/</i>.</li>"
                 "</ul>"},
                {B::heading, "Hints:"},
                {B::text,
                 "<ul>"
                 "<li>A drawing holds at most 999,999 lines and 149,999 arcs.</li>"
                 "<li>DXF files: ASCII DXF of versions R12 to R2018 with lines, arcs, circles, "
                 "polylines, splines, ellipses and block inserts, in millimetres (other units are "
                 "scaled). Splines and ellipses become runs of short lines, which the conversion "
                 "turns into arcs. Texts, hatches and dimensions are left out; binary DXF files "
                 "cannot be read.</li>"
                 "<li>The order of work: open, \"Aufbereitung-Korrektur\" (once per drawing), "
                 "conversion, smoothing, save.</li>"
                 "<li>Trellane is made for pictures (logos, signs, decorations, artwork to be cut or "
                 "engraved), not for functional parts: correction, conversion and smoothing change "
                 "the geometry within the tolerances you choose.</li>"
                 "</ul>"},
            }},
            {40, "Terms of Service - Warranty", {
                {B::text,
                 "<p><b>Terms of Service - Warranty</b></p>"
                 "<p>Trellane is free software: you can redistribute it and/or modify it under the "
                 "terms of the GNU General Public License as published by the Free Software "
                 "Foundation, either version 3 of the License, or (at your option) any later version "
                 "(GPL-3.0-or-later). The full text is in the file LICENSE of the program's "
                 "source code and at https://www.gnu.org/licenses/. The loader uses the library dxflib (GPL-2.0-or-later).</p>"
                 "<p>Trellane is distributed in the hope that it will be useful, but WITHOUT ANY "
                 "WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS FOR A "
                 "PARTICULAR PURPOSE. See the GNU General Public License for more details.</p>"
                 "<p>Correction, conversion and smoothing change a drawing. Check every result, and "
                 "every tool path made from it, before a machine runs it; the person who runs the "
                 "machine is responsible for what it does.</p>"},
            }},
        };
        // The local edition is moved or built in place into the static, so the long texts are not
        // copied. From here on the object is const, and a later change of a text has to be made
        // inside the lambda.
        return e;
    }();
    // Returning a reference is valid because the static outlives the call and lasts until the
    // program shuts down. Every call yields the same address, so callers can hold on to the
    // reference instead of copying all pages.
    return ed;
}

}  // namespace trellane::help
