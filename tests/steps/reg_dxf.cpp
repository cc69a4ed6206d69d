#include "registry.h"

namespace trellane::steps {

bool dxftoelemfile(const std::string& dxf, const std::string& elemfile, std::string& err)
{
    (void)dxf;
    (void)elemfile;
    err = "reading a DXF needs the loader library";
    return false;
}

}  // namespace trellane::steps
