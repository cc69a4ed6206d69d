// The tolerance text boxes and scroll bars of the run dialogs.
#include "tolerances.h"

#include "convert/convert.h"

#include <cmath>

namespace trellane {

bool checkconvtol(Drawing& d, std::string_view text, double& t)
{
    t = leadnum(text);
    return convtolok(d, t);
}

bool smoothingstart(Drawing& d, std::string_view ttext, bool tlticked, std::string_view tltext)
{
    return smoothingtols(d, leadnum(ttext), tlticked, leadnum(tltext));
}

bool tolscroll(double v, double lo, double hi, int& value)
{
    if (!(v >= lo && v <= hi)) return false;
    // The default rounding mode rounds halves to even.
    value = static_cast<int>(std::nearbyint(v * 100));
    return true;
}

bool tolscroll(std::string_view text, double lo, double hi, int& value)
{
    return tolscroll(leadnum(text), lo, hi, value);
}

std::string scrolltext(int value)
{
    return numtext(value * 0.01);
}

}  // namespace trellane
