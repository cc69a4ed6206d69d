#include "registry.h"

namespace trellane::steps {

void register_smooth1(Registry& r)
{
    (void)r;
}

}  // namespace trellane::steps
