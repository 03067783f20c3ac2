#pragma once

#include <QString>

// The fake application folder the programs are pointed at: the scripting library where the
// platform table says an application keeps it, and the stand-in's socket beside it.
namespace zv::sim {

inline constexpr const char* kSocketName = "zv-resolve-sim.sock";

struct FakeApp {
    QString libraryPath;
    QString socketPath;
    QString error; // empty on success
};

// Creates appFolder with a copy of the library file at the platform's library place, replacing
// one already there.
FakeApp layOutFakeApp(const QString& appFolder, const QString& libraryFile);

} // namespace zv::sim
