#pragma once

#include <QString>
#include <array>
#include <vector>

// A 3D .cube file as read back for the demo: its edge size and its entries, red fastest. Only the
// size line and the entry lines matter here; titles, domains and comments are skipped.
namespace zv::demo {

struct CubeFile {
    int size = 0;
    std::vector<std::array<double, 3>> entries;
    QString error; // empty when the file was read

    bool ok() const { return error.isEmpty(); }

    static CubeFile read(const QString& path);

    // The entry at lattice point (r, g, b), each from 0 to size - 1.
    const std::array<double, 3>& at(int r, int g, int b) const {
        return entries[static_cast<std::size_t>(r + size * (g + size * b))];
    }
};

} // namespace zv::demo
