#pragma once

// Descriptors 0, 1 and 2 taken from the first line of main(). A program started with one of them
// closed would hand that number to the next descriptor it opens: a pipe made for a child's
// standard input that lands on 0 is closed in the child as the child starts (a descriptor of 0
// given as its own standard input keeps its close-on-exec flag), and the child runs without one.
// Each closed one is opened on /dev/null, so every later descriptor is numbered 3 or above.
namespace zv {

// Returns false when one stays closed (no /dev/null); the program goes on as before then.
bool keepStandardStreamsOpen();

} // namespace zv
