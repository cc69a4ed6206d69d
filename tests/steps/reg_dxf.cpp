// steps accepts a DXF as its input: the loader's library turns it into an
// element file first.
#include "registry.h"

#include "dxfread.h"

#include <memory>

namespace trellane::steps {

bool dxftoelemfile(const std::string& dxf, const std::string& elemfile, std::string& err)
{
    auto d = std::make_unique<Drawing>();
    const DxfInfo info = readdxf(*d, dxf);
    if (info.status != DxfStatus::ok) {
        err = info.message;
        return false;
    }
    if (!writeelemfile(*d, elemfile, true)) {
        err = "cannot write " + elemfile;
        return false;
    }
    err.clear();
    return true;
}

}  // namespace trellane::steps
