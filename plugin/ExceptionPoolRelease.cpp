// Built into the plug-in bundle only with -DZV_SANITIZE=ON (see CMakeLists.txt beside it).
//
// The bundle carries its own copy of the C++ runtime (-static-libstdc++), and that copy sets up its
// emergency pool for exceptions (72,704 bytes with gcc 12) when the bundle is loaded and never
// frees it. Once the host unloads the bundle nothing points at the block any more, so
// LeakSanitizer reports it for every load; it cannot name it either, as the code that allocated it
// is gone by then, so no suppression can single it out. gcc 12's runtime has no setting to do
// without the pool (GLIBCXX_TUNABLES came with gcc 13); it frees it on request, for memory
// checkers, in __gnu_cxx::__freeres(). Called as the bundle unloads, that releases this one block
// and leaves every other leak to be reported.

namespace __gnu_cxx {
void __freeres(); // libstdc++'s own; no public header declares it
} // namespace __gnu_cxx

namespace {

struct ExceptionPoolRelease {
    ~ExceptionPoolRelease() { __gnu_cxx::__freeres(); }
};

// Made before the bundle's other static objects, so it goes after them: the pool is there for as
// long as any of them may throw.
__attribute__((init_priority(101))) ExceptionPoolRelease release;

} // namespace
