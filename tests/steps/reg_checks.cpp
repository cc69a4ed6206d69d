#include "registry.h"

namespace trellane::steps {

void register_checks(Registry& r)
{
    (void)r;
}

}  // namespace trellane::steps
