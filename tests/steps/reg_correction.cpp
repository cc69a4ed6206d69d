#include "registry.h"

namespace trellane::steps {

void register_correction(Registry& r)
{
    (void)r;
}

}  // namespace trellane::steps
