#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zv::test {

// A 3D .cube file as read back by the tests and the demo: its title, its edge size and its
// entries, red fastest. Comments, blank lines and other keyword lines (DOMAIN_MIN, ...) are
// skipped; anything else must be three numbers, and there must be exactly size³ of them.
struct CubeFile {
    int size = 0;
    std::string title; // without its quotes; empty when the file has none
    std::vector<std::array<float, 3>> entries;
    std::string error; // empty when the file was read

    bool ok() const { return error.empty(); }

    static CubeFile read(const std::filesystem::path& path);
    // The text of a file; `name` starts every error message.
    static CubeFile parse(std::string_view text, const std::string& name);

    // The entry at lattice point (r, g, b), each from 0 to size - 1.
    const std::array<float, 3>& at(int r, int g, int b) const {
        return entries[static_cast<std::size_t>(r + size * (g + size * b))];
    }
};

// The largest difference between two tables over the lattice points both share (`fine`'s edge
// size must be a multiple step of `coarse`'s); infinity when either could not be read or their
// lattices do not line up.
double largestDifferenceOnSharedLattice(const CubeFile& fine, const CubeFile& coarse);

} // namespace zv::test
