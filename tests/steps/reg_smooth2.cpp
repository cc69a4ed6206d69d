#include "registry.h"

namespace trellane::steps {

void register_smooth2(Registry& r)
{
    (void)r;
}

}  // namespace trellane::steps
