#include "plugin/ProcessorFeatures.h"

namespace zv {

bool hasAvx2() {
#if defined(__x86_64__)
    static const bool has = [] {
        __builtin_cpu_init();
        // The compiler's check includes the system's support for the wide registers.
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

} // namespace zv
