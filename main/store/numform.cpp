// The plain number form of the text files and labels, written and read
// without regard to the process locale (Qt and dxflib both change it).
#include "store.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace trellane {

std::string numtext(double v)
{
    if (std::isnan(v)) {
        return " 0";
    }
    if (std::isinf(v)) {
        return v > 0 ? " 1E+308" : "-1E+308";
    }
    if (v == 0) {
        return " 0";
    }
    // 15 significant digits: d.dddddddddddddde±xx
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    const auto epos = s.find('e');
    std::string digits = s.substr(0, 1) + s.substr(2, epos - 2);
    int exponent = std::atoi(s.c_str() + epos + 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string out = v < 0 ? "-" : " ";
    if (exponent >= 15 || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int ae = exponent < 0 ? -exponent : exponent;
        if (ae < 10) {
            out += '0';
        }
        out += std::to_string(ae);
        return out;
    }
    if (exponent < 0) {
        out += '.';
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    const auto intdigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intdigits) {
        out += digits;
        out.append(intdigits - digits.size(), '0');
    } else {
        out += digits.substr(0, intdigits);
        out += '.';
        out += digits.substr(intdigits);
    }
    return out;
}

double leadnum(std::string_view s)
{
    // Collect the longest beginning that forms a number, skipping blanks,
    // tabs and line feeds wherever they stand.
    std::string num;
    std::size_t i = 0;
    auto skip = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) {
            ++i;
        }
    };
    auto digits = [&] {
        std::size_t n = 0;
        for (skip(); i < s.size() && s[i] >= '0' && s[i] <= '9'; skip()) {
            num += s[i++];
            ++n;
        }
        return n;
    };
    skip();
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-') {
            num += '-';
        }
        ++i;
    }
    std::size_t mant = digits();
    skip();
    if (i < s.size() && s[i] == '.') {
        num += '.';
        ++i;
        mant += digits();
    }
    if (mant == 0) {
        return 0;
    }
    skip();
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        const std::size_t back = i;
        const std::size_t keep = num.size();
        ++i;
        skip();
        std::string exp = "e";
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
            exp += s[i++];
        }
        num += exp;
        if (digits() == 0) {
            num.resize(keep);
            i = back;
        }
    }
    double value = 0;
    const char* first = num.data();
    const char* last = num.data() + num.size();
    if (*first == '.' || (num.size() > 1 && num[0] == '-' && num[1] == '.')) {
        // from_chars wants a digit before the point
        const bool neg = num[0] == '-';
        num.insert(neg ? 1 : 0, "0");
        first = num.data();
        last = num.data() + num.size();
    }
    auto res = std::from_chars(first, last, value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large gives infinity (a read error for the callers that test
        // it); too small gives 0. Out of range means the magnitude is beyond
        // 1E+308 or below 1E-307, so the sign of its decimal order decides,
        // whether the digits or the exponent made it so.
        std::string_view t(first, static_cast<std::size_t>(last - first));
        const bool neg = t[0] == '-';
        const auto e = t.find('e');
        const std::string_view mantissa = t.substr(0, e);
        const auto point = mantissa.find('.');
        const auto nonzero = mantissa.find_first_of("123456789");
        // Position of the first significant digit: 1 for 1.x, 0 for .1, -1 for .01.
        long long order = 0;
        if (nonzero != std::string_view::npos) {
            const auto intend = point == std::string_view::npos ? mantissa.size() : point;
            order = nonzero < intend ? static_cast<long long>(intend - nonzero)
                                     : -static_cast<long long>(nonzero - intend - 1);
        }
        long long exponent = 0;
        if (e != std::string_view::npos) {
            std::size_t k = e + 1;
            const bool eneg = k < t.size() && t[k] == '-';
            if (k < t.size() && (t[k] == '-' || t[k] == '+')) ++k;
            for (; k < t.size(); ++k) {
                if (exponent < 1000000000) exponent = exponent * 10 + (t[k] - '0');
            }
            if (eneg) exponent = -exponent;
        }
        if (order + exponent > 0) {
            return neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        }
        return neg ? -0.0 : 0.0;
    }
    return value;
}

bool readint(std::string_view s, int bits, int32_t& value)
{
    const double v = leadnum(s);
    if (!std::isfinite(v)) {
        return false;
    }
    const double r = std::nearbyint(v);
    const double lo = bits == 16 ? -32768.0 : -2147483648.0;
    const double hi = bits == 16 ? 32767.0 : 2147483647.0;
    if (r < lo || r > hi) {
        return false;
    }
    value = static_cast<int32_t>(r);
    return true;
}

double rounddec(double v, int decimals)
{
    if (!std::isfinite(v)) {
        return v;
    }
    const double scale = std::pow(10.0, decimals);
    const double s = v * scale;
    if (!std::isfinite(s) || std::fabs(s) > 4.5e15) {
        return v;  // already finer than the places asked for
    }
    return std::nearbyint(s) / scale;
}

}  // namespace trellane
