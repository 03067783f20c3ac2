#pragma once

namespace zv {

// Whether this processor has the 256-bit integer vector instructions (AVX2) and the system saves
// their registers; asked once per process. False on every other kind of processor.
bool hasAvx2();

} // namespace zv
