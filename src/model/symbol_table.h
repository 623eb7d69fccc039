// The one table of every symbol the program knows: stroke directions, their number and the
// bound command of each symbol. Fixed size; only the command texts allocate.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quillo {

inline constexpr int kMaxSymbols = 101;
inline constexpr int kMaxDirections = 101;

struct SymbolTable {
    // Directions[i][k]: the (k+1)-th stroke of symbol i, whole degrees counter-clockwise
    // from the rightward direction. Slots at or past Lengths[i] keep what was last written.
    std::array<std::array<std::int32_t, kMaxDirections>, kMaxSymbols> Directions{};
    std::array<std::int32_t, kMaxSymbols> Lengths{};
    // UTF-8 text; empty when no command is bound.
    std::array<std::string, kMaxSymbols> Commands{};
    // Rows 0..Count-1 are in use. While a recording runs, Count is the row being written.
    std::int32_t Count = 0;

    // Clears row i: no directions, no command, every slot 0.
    void ClearRow(int i) {
        Directions[i].fill(0);
        Lengths[i] = 0;
        Commands[i].clear();
    }
};

// The directions entry of a symbol in the settings file: each direction followed by one space.
std::string DirectionsText(const SymbolTable& table, int symbol);

}  // namespace quillo
