#include "registry.h"

namespace trellane::steps {

void register_junctions(Registry& r)
{
    (void)r;
}

}  // namespace trellane::steps
