// Path rules of the open commands.
#include "handoff.h"

namespace trellane {

void isdxf(std::string_view path, int16_t& flag)
{
    flag = 0;
    if (path.size() < 5) {
        return;
    }
    for (std::size_t j = 0; j + 4 <= path.size(); ++j) {
        bool same = true;
        for (std::size_t k = 0; k < 4 && same; ++k) {
            char c = path[j + k];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            same = c == ".DXF"[k];
        }
        if (same) {
            flag = 1;
            return;
        }
    }
}

void getdir(std::string_view path, std::string& folder)
{
    folder.clear();
    if (path.size() < 2) {
        return;
    }
    const auto slash = path.substr(0, path.size() - 1).rfind('/');
    if (slash != std::string_view::npos) {
        folder.assign(path.substr(0, slash + 1));
    }
}

std::string lastchars(std::string_view s, std::size_t n)
{
    // Walk back over n characters; continuation bytes (10xxxxxx) belong to
    // the character that starts before them.
    std::size_t start = s.size();
    std::size_t count = 0;
    while (start > 0 && count < n) {
        --start;
        while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) {
            --start;
        }
        ++count;
    }
    return std::string(s.substr(start));
}

}  // namespace trellane
