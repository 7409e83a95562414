#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace power_of_ten {
/// 2^(i/128) for i = 0 to 127.
extern const std::array<double, 128> kTwoToTheEighths;
}  // namespace power_of_ten

/// 10^x, within two units in the last place, for the exponents of concentrations (a log C is held
/// at most 300): the solver takes it for every species at every iteration, so it is a short
/// polynomial on a table instead of the C library's general exp.
inline double PowerOfTen(double x) {
    // Beyond the table's reach (and for a value that is not a number) the C library answers.
    if (!(x > -307.0 && x <= 300.0)) return std::pow(10.0, x);
    // x = k log10(2) / 128 + d with |d| at most half of that step; 10^x = 2^(k/128) e^(d ln 10).
    constexpr double kSteps = 425.20679614558236;  // 128 log2(10)
    // log10(2) / 128 in two parts: the first of 24 bits, so that k times it is exact, the second
    // the rest of its value (not of its nearest double).
    constexpr double kStepHigh = 0.002351796953007579;
    constexpr double kStepLow = -1.1188272576218515e-10;
    constexpr double kRound = 6755399441055744.0;  // 1.5 x 2^52: adding it rounds to an integer
    double kd = x * kSteps + kRound;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &kd, sizeof bits);
    const std::int64_t k = static_cast<std::int64_t>(static_cast<std::int32_t>(bits));
    kd -= kRound;
    const double r = ((x - kd * kStepHigh) - kd * kStepLow) * 2.302585092994045684;
    const double e = 1.0 + r * (1.0 + r * (0.5 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120)))));
    const std::uint64_t scaleBits = static_cast<std::uint64_t>((k >> 7) + 1023) << 52;
    double scale = 0.0;
    std::memcpy(&scale, &scaleBits, sizeof scale);
    return power_of_ten::kTwoToTheEighths[static_cast<std::size_t>(k & 127)] * e * scale;
}

}  // namespace engine
