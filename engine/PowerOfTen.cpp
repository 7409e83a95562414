/*
 * Fills, once at static initialization, the table of 2^(i/128) that PowerOfTen multiplies by its
 * polynomial.
 */
#include "engine/PowerOfTen.h"

namespace engine::power_of_ten {

const std::array<double, 128> kTwoToTheEighths = [] {
    std::array<double, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = std::exp2(static_cast<double>(i) / static_cast<double>(table.size()));
    return table;
}();

}  // namespace engine::power_of_ten
