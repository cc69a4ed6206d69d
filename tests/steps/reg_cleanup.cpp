#include "registry.h"

namespace trellane::steps {

void register_cleanup(Registry& r)
{
    (void)r;
}

}  // namespace trellane::steps
