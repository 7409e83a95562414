#pragma once

#include <cstdint>
#include <limits>

#include "calc/EngineResultLine.h"

namespace resultline {

/// The same line of the block before, and what reading its first two values found, for the same
/// line of the next block while the text around their digits stays: each value is its digits
/// from the one before the point on, plus lead, times times, over over (the first's lead 0, the
/// second's times 1); NaN where not known. Past the first value's exact powers of ten, its power
/// and sign (kNoPower where not known), and the wide power for it. The line's 83 characters and
/// its line end are copied, to be compared with the next line's as they stand; its observation
/// is not compared, nor kept up to date.
struct LineRead {
    double lead[2] = {0.0, 0.0};
    double times[2] = {kUnknown, 1.0};
    double over[2] = {kUnknown, kUnknown};
    char line[kResultLineLength + 1];
    int firstPower = kNoPower;
    bool firstNegative = false;
    bool bothKnown = false;  ///< neither value's scale holds a NaN
    /// Past the exact powers, within the wide ones: that power's first 64 bits (0 where not
    /// known), the power of two they stand at, and the sign bit.
    std::uint64_t wideHigh = 0;
    int wideBinary = 0;
    std::uint64_t wideSign = 0;

    const char* Line() const { return line; }
    char* Line() { return line; }
    void Settle() { bothKnown = times[0] == times[0] && over[0] == over[0] && over[1] == over[1]; }
    static constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
    static constexpr int kNoPower = std::numeric_limits<int>::min();
};

/// What ReadChangedValues returns for a line with a value that holds no finite number.
inline constexpr unsigned kUnreadable = ~0u;

/// The values of a usual line (83 characters and a line end, followed by kResultFieldPadding
/// readable bytes) whose text differs from that of previous, each read alone: from what known
/// says of the line before while the text around its digits stays, else in full. Returns the
/// fields to name as changed (ResultValueBit), or kUnreadable when one holds no finite number
/// (the full reading of the line then says why). values hold those of previous on entry.
unsigned ReadChangedValues(const char* text, const char* previous, double* values, LineRead& known);

}  // namespace resultline
