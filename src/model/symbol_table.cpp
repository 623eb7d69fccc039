/*
 * Builds the text from the row's used slots only: 90 and 180 give "90 180 ", none gives "".
 */
#include "model/symbol_table.h"

#include "storage/number_syntax.h"

namespace quillo {

std::string DirectionsText(const SymbolTable& table, int symbol) {
    std::string text;
    for (int k = 0; k < table.Lengths[symbol]; ++k) {
        text += IntToText(table.Directions[symbol][k]);
        text += ' ';
    }
    return text;
}

}  // namespace quillo
