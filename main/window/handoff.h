// Path rules of the open commands: the ".DXF" test, the folder part of a
// path and the short name shown in the caption.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trellane {

// flag = 1 when ".DXF" stands anywhere in the path, in any case; a path of
// fewer than 5 characters gives 0.
void isdxf(std::string_view path, int16_t& flag);
// The part of path up to and including its last '/', the last character of
// path not examined (it is the dialog's NUL); "" when there is none.
void getdir(std::string_view path, std::string& folder);
// The last n characters of a UTF-8 text (all of it when it is not longer);
// never cuts a character in two.
std::string lastchars(std::string_view s, std::size_t n);

}  // namespace trellane
