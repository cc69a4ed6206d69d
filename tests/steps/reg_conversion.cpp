#include "registry.h"

namespace trellane::steps {

void register_conversion(Registry& r)
{
    (void)r;
}

}  // namespace trellane::steps
