// The number fields of the engine's result files: the fast reader gives the very double a full
// conversion gives, or refuses the field as it does, whatever follows the field.
#include "calc/ResultNumberFields.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

// The field as a full conversion reads it: blanks around it, one '+' allowed before it.
bool FullConversion(std::string field, double& value) {
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    field = field.substr(first, field.find_last_not_of(' ') + 1 - first);
    if (field[0] == '+') field.erase(0, 1);
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Both readers, the padded one with the field followed by each of the texts a line may hold
// after it (a line end, the next field's digits), agree with the full conversion.
void ExpectReadAsFullConversion(const std::string& field) {
    SCOPED_TRACE("field \"" + field + "\"");
    double expected = 0.0;
    const bool valid = FullConversion(field, expected);
    double value = -1.0;
    ASSERT_EQ(ReadResultReal(field, value), valid);
    if (valid) {
        EXPECT_EQ(Bits(value), Bits(expected)) << value << " for " << expected;
    }
    for (const char* after : {"\n\0\0\0\0\0\0\0", "1234567\n", "E+05  -1", ".5E-0312"}) {
        SCOPED_TRACE(std::string("followed by ") + (after[0] == '\n' ? "a line end" : after));
        std::string line = field + std::string(after, kResultFieldPadding);
        double padded = -1.0;
        ASSERT_EQ(ReadPaddedResultReal(std::string_view(line).substr(0, field.size()), padded),
                  valid);
        if (valid) {
            EXPECT_EQ(Bits(padded), Bits(expected)) << padded << " for " << expected;
        }
    }
}

// The readers of the engine's own forms, for a field of their width followed by the padding a
// line gives them: each either declines or gives the full conversion's very double.
// Returns which of them took the field.
std::string ExpectFormReadersAgree(const std::string& field) {
    double expected = 0.0;
    const bool valid = FullConversion(field, expected);
    std::string line = field + "1234567\n";
    double value = -1.0;
    const auto agree = [&](const char* form, bool took) {
        if (!took) return std::string();
        EXPECT_TRUE(valid) << form << " took \"" << field << "\"";
        if (valid) {
            EXPECT_EQ(Bits(value), Bits(expected)) << form << " on \"" << field << "\"";
        }
        return std::string(form);
    };
    switch (field.size()) {
        case 12:
            return agree("exponent", ReadExponentResultReal(line.data(), value));
        case 11:
            return agree("11.4", ReadFixedResultReal<11, 4>(line.data(), value));
        case 8: {
            std::string took = agree("8.3", ReadFixedResultReal<8, 3>(line.data(), value));
            return took + agree("8.2", ReadFixedResultReal<8, 2>(line.data(), value));
        }
        default:
            return std::string();
    }
}

TEST(ResultNumberFields, TheEnginesFormReadersDeclineWhatTheyCannotRead) {
    for (const char* field :
         {"  6.5845E-06",  " -6.5845E-06", "  6.5845E+06", "  1.0000E-30", " 1.0000E-100",
          "  6.5845e-06",  "  6.5845E-0 ", "  6.5845E 06", "  6.5845E--6", " 6.58450E-06",
          "-16.5845E-06",  "  6.5845X-06", "  6.58 5E-06", " +6.5845E-06", "- 6.5845E-06",
          "  6.5845E-6x",  "   -5.1815",   "   -5.1815 ",  "  -15.1815",   "-1234.1815",
          "  123456.1815", "   - 5.1815",  "   -5 1815",   "   -5.18 5",   "   5.18155",
          "    5.1815",    "   --5.1815",  "  1-5.1815",   "   +5.1815",   " 1 25.1815",
          "   -.51815",    "  -0.0000",    "   0.000",     "  -0.000",     "9999.000",
          " -12.345",      "12345.67",     "   65.85",     "  -65.85",     "    9999",
          " 9999.0 ",      "  65.8 5",     "  6 5.85",     "  -65-85",     "  65..85",
          "   65.8e",      "1.00E+00",     "    1.00",     "   -1.00"}) {
        SCOPED_TRACE(field);
        ExpectFormReadersAgree(field);
    }
}

// The reader of the digit before the point and four decimals, given the exponent form's first
// eight bytes or the last eight of "%11.4f", reads those digits or declines when any of them is
// not a digit or the point not one, whatever the two bytes before them.
void ExpectTailAsItsDigits(const std::string& field) {
    if (field.size() != 12 && field.size() != 11) return;
    const std::size_t at = field.size() == 12 ? 0 : 3;
    std::uint64_t word;
    std::memcpy(&word, field.data() + at, sizeof word);
    const std::string tail = field.substr(at + 2, 6);
    bool form = tail[1] == '.';
    std::uint64_t expected = 0;
    for (const std::size_t k : {0, 2, 3, 4, 5}) {
        form = form && tail[k] >= '0' && tail[k] <= '9';
        expected = expected * 10 + static_cast<std::uint64_t>(tail[k] - '0');
    }
    std::uint64_t digits = 0;
    ASSERT_EQ(ReadFixedTail<4>(word, digits), form) << field;
    if (form) {
        EXPECT_EQ(digits, expected) << field;
    }
}

// Each of the engine's forms with every digit at every place is taken with the full
// conversion's double, and with a byte near the form's own (a sign, a point, a neighbour of the
// digits, a byte with its top bit set) at any place is declined or read as the full conversion
// reads it.
TEST(ResultNumberFields, EveryPlaceOfTheEnginesFormsReadsAsAFullConversion) {
    const char* const forms[] = {"  1.2345E-07", " -9.8765E+12", "  5.0505E-99", " -6.7890E-25",
                                 " -0.0000E+00", "  1.0000E+22", "   -12.3456",  "    -7.0809",
                                 "     0.1234",  "   123.4567",  " -12.345",     "   0.000",
                                 "-123.456",     " 1234.56",     "-1234.56",     "   -1.23",
                                 "    0.00",     "99999.99"};
    const char nearBytes[] = {' ', '-', '+', '.', ',', '/',  '0',    '9',    ':',    ';',
                              'E', 'e', 'D', '*', ')', '\0', '\x7f', '\x80', '\xb9', '\xff'};
    for (const std::string form : forms) {
        SCOPED_TRACE("form \"" + form + "\"");
        EXPECT_NE(ExpectFormReadersAgree(form), "");
        for (std::size_t at = 0; at < form.size(); ++at) {
            std::string field = form;
            if (form[at] >= '0' && form[at] <= '9') {
                for (char digit = '0'; digit <= '9'; ++digit) {
                    field[at] = digit;
                    EXPECT_NE(ExpectFormReadersAgree(field), "") << field;
                    ExpectTailAsItsDigits(field);
                }
            }
            for (const char near : nearBytes) {
                field[at] = near;
                ExpectFormReadersAgree(field);
                ExpectTailAsItsDigits(field);
            }
            if (HasFailure()) return;
        }
    }
}

TEST(ResultNumberFields, AwkwardFieldsReadAsAFullConversionReadsThem) {
    for (const char* field :
         {// The engine's own forms, and its mark of a missing value.
          "  6.5845E-06", "   -5.1815", "  0.000", "   65.85", "    1.00", "  9999.0000",
          "-1.0000E+00", "  -0.0000", "  -0.000E+00", "1.5e-3", " 1.5E-03",
          // Exponents at the ends of the exact powers of ten and past them.
          "  1.0000E+22", "  1.0000E-22", "  1.0000E+23", "  1.0000E-23", "  1.0000E-25",
          " 1.2345E+300", "1.7976931348623157E+308", "1.7976931348623159E+308",
          // Denormals and the smallest normal.
          " 4.9407E-324", "2.4703282292062327E-324", " 2.2251E-308", "  1.0E-310",
          // Mantissas at and past the digits read at once.
          "123456789012345", "1234567890123456", "9007199254740993", "0.30000000000000004",
          "12345678901234567890", "0.9007199254740993", "1.2345678901234567", "8.0000000000000017",
          "0.1234567890123456789", "9.999999999999999999", "     12345678", "    123456789",
          "0.12345678",
          // Signs, points and blanks in other places.
          "+1.5", "  +1.5E+02", "-.5", ".5", "5.", "  1.5  ", "1 5", "--1", "-", "+", ".", "",
          "        ", "   -", "1.2.3", "1.5E", "1.5E+", "1.5E-", "1.5E+12345", "1.5E+0012",
          "1.5E12", "1.5e+7", "1.5E+-3", "0x1p3", "  nan", "inf", "1,5"}) {
        ExpectReadAsFullConversion(field);
    }
}

TEST(ResultNumberFields, TheEnginesFormatsReadAsAFullConversionOverManyValues) {
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-330, 308);
    const struct {
        const char* format;
        int width;
    } formats[] = {{"%12.4E", 12}, {"%11.4f", 11}, {"%8.3f", 8}, {"%8.2f", 8}, {"%20.12E", 20}};
    for (int n = 0; n < 20000; ++n) {
        const double value = mantissa(random) * std::pow(10.0, n % 2 == 0 ? exponent(random) : 0);
        for (const auto& f : formats) {
            char text[400];
            const int length = std::snprintf(text, sizeof text, f.format, value);
            if (length > f.width) continue;
            ExpectReadAsFullConversion(text);
            // Each of the engine's forms is taken by its reader, past the exact powers too.
            const std::string took = ExpectFormReadersAgree(text);
            if (!std::isfinite(value)) {
                EXPECT_EQ(took, "") << text;
            } else if (f.width == 12 && text[8] == 'E') {
                EXPECT_EQ(took, "exponent") << text;
            } else if (f.width == 11 && std::string(text, 3) == "   ") {
                EXPECT_EQ(took, "11.4") << text;
            } else if (f.width == 8) {
                EXPECT_EQ(took, std::string(f.format) == "%8.3f" ? "8.3" : "8.2") << text;
            }
            if (HasFatalFailure() || HasNonfatalFailure()) return;
        }
    }
}

// The wide product, where it decides, gives the full conversion's double of digits * 10^exponent,
// and decides as the product with all 128 bits of the power does. Returns whether it decided.
bool ExpectWideAsFullConversion(std::uint64_t digits, int exponent, bool negative) {
    const std::string text =
        (negative ? "-" : "") + std::to_string(digits) + "E" + std::to_string(exponent);
    double expected = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    double value = -1.0;
    double inFull = -1.0;
    const bool decided = resultfields::WideDecimal(digits, exponent, negative, value);
    EXPECT_EQ(decided, resultfields::WideDecimalInFull(digits, exponent, negative, inFull)) << text;
    if (!decided) return false;
    EXPECT_EQ(Bits(value), Bits(inFull)) << text;
    EXPECT_EQ(Bits(value), Bits(expected)) << text << ": " << value << " for " << expected;
    return true;
}

TEST(ResultNumberFields, TheWideProductGivesTheFullConversionsDoubleWhereItDecides) {
    // Every mantissa of the exponent form at the ends of the engine's exponents, past the
    // exact powers on both sides and at the ends of the powers held.
    for (const int exponent : {-103, -99, -64, -45, -27, -23, 23, 30, 95, -120, 120}) {
        SCOPED_TRACE("exponent " + std::to_string(exponent));
        int undecided = 0;
        for (std::uint64_t digits = 10000; digits <= 99999; ++digits) {
            undecided += ExpectWideAsFullConversion(digits, exponent, digits % 2 == 0) ? 0 : 1;
            if (HasFailure()) return;
        }
        EXPECT_LT(undecided, 10);
    }
    // Beyond the powers held, or no digits: left to the full conversion.
    double value = 0.0;
    EXPECT_FALSE(resultfields::WideDecimal(12345, -121, false, value));
    EXPECT_FALSE(resultfields::WideDecimal(12345, 121, false, value));
    EXPECT_FALSE(resultfields::WideDecimal(0, -30, false, value));
}

TEST(ResultNumberFields, TheWideProductLeavesTheHalfwayPointsToTheFullConversion) {
    // The points halfway between neighbouring doubles, written with 19 digits cut and rounded
    // up: a hair either side of the halfway point, where only the last bits of the product
    // tell which way it rounds, and exact halfway points of a few digits, rounded to even.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> exponent(-110, 100);
    int decided = 0;
    for (int n = 0; n < 4000; ++n) {
        const double low = std::pow(10.0, exponent(random)) * (1.0 + (random() % 1000) / 1000.0);
        const double high = std::nextafter(low, 2 * low);
        const long double halfway = (static_cast<long double>(low) + high) / 2;
        char text[64];
        std::snprintf(text, sizeof text, "%.18Le", halfway);
        // d.dddddddddddddddddde±x as 19 digits and a power of ten.
        std::string mantissa = std::string(1, text[0]) + std::string(text + 2, 18);
        const int power = std::atoi(std::strchr(text, 'e') + 1) - 18;
        const std::uint64_t digits = std::stoull(mantissa);
        for (const std::uint64_t d : {digits - 1, digits, digits + 1}) {
            SCOPED_TRACE(text);
            decided += ExpectWideAsFullConversion(d, power, n % 2 == 0) ? 1 : 0;
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(decided, 0);
    for (const auto& [digits, power] : {std::pair<std::uint64_t, int>{9007199254740993, 0},
                                        {9007199254740995, 0},
                                        {18014398509481986, 0},
                                        {45035996273704965, -1},
                                        {1, 23},
                                        {3, 22}}) {
        SCOPED_TRACE(std::to_string(digits) + "E" + std::to_string(power));
        ExpectWideAsFullConversion(digits, power, false);
    }
}

}  // namespace
