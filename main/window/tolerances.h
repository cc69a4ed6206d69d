// The tolerance text boxes and scroll bars of the conversion and smoothing
// dialogs: what a box's text reads as, and how box and scroll bar rewrite
// each other. The checks of the values read are the runs' own.
#pragma once

#include <string>
#include <string_view>

namespace trellane {

struct Drawing;

// The conversion's Start: reads T from Text1 (leading-number parse, so "0,5"
// reads as 0) and checks it with convtolok.
bool checkconvtol(Drawing& d, std::string_view text, double& t);

// The smoothing's Start: reads T from ttext and TL from tltext (leading-number
// parse) and hands them to smoothingtols.
bool smoothingstart(Drawing& d, std::string_view ttext, bool tlticked, std::string_view tltext);

// A tolerance text box losing the focus: true and the scroll bar value (the
// value times 100, rounded half to even) when the text's leading number lies
// within lo .. hi; false (leave the scroll bar) otherwise.
bool tolscroll(std::string_view text, double lo, double hi, int& value);
bool tolscroll(double v, double lo, double hi, int& value);
// A tolerance scroll bar's value (hundredths) as the text box shows it.
std::string scrolltext(int value);

}  // namespace trellane
