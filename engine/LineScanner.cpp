#include "engine/LineScanner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

constexpr std::size_t kShortNumber = 63;

}  // namespace

LineScanner::LineScanner(std::string_view line) : line_(line) {}

void LineScanner::SkipBlanks() {
    while (position_ < line_.size() && std::isspace(static_cast<unsigned char>(line_[position_]))) {
        ++position_;
    }
}

bool LineScanner::ReadInt(int& value, int width) {
    SkipBlanks();
    std::size_t limit = width > 0 ? position_ + static_cast<std::size_t>(width) : line_.size();
    if (limit > line_.size()) limit = line_.size();
    std::size_t p = position_;
    bool negative = false;
    if (p < limit && (line_[p] == '+' || line_[p] == '-')) {
        negative = line_[p] == '-';
        ++p;
    }
    std::size_t digitsStart = p;
    long long result = 0;
    while (p < limit && std::isdigit(static_cast<unsigned char>(line_[p]))) {
        result = result * 10 + (line_[p] - '0');
        if (result > std::numeric_limits<int>::max()) return false;
        ++p;
    }
    if (p == digitsStart) return false;
    value = static_cast<int>(negative ? -result : result);
    position_ = p;
    return true;
}

bool LineScanner::ReadDouble(double& value, int width) {
    SkipBlanks();
    std::size_t limit = width > 0 ? position_ + static_cast<std::size_t>(width) : line_.size();
    if (limit > line_.size()) limit = line_.size();
    // Only the plain decimal forms a printf template writes are numbers here: no "inf", "nan" or
    // hex.
    std::size_t p = position_;
    if (p < limit && (line_[p] == '+' || line_[p] == '-')) ++p;
    std::size_t mantissaStart = p;
    bool digits = false;
    while (p < limit && std::isdigit(static_cast<unsigned char>(line_[p]))) {
        ++p;
        digits = true;
    }
    if (p < limit && line_[p] == '.') {
        ++p;
        while (p < limit && std::isdigit(static_cast<unsigned char>(line_[p]))) {
            ++p;
            digits = true;
        }
    }
    if (!digits || p == mantissaStart) return false;
    if (p < limit && (line_[p] == 'e' || line_[p] == 'E')) {
        std::size_t q = p + 1;
        if (q < limit && (line_[q] == '+' || line_[q] == '-')) ++q;
        std::size_t exponentStart = q;
        while (q < limit && std::isdigit(static_cast<unsigned char>(line_[q]))) ++q;
        if (q > exponentStart) p = q;
    }
    const std::string_view number = line_.substr(position_, p - position_);
    // The quick conversion takes no plus sign; a value it cannot represent (beyond the range of
    // double precision numbers, or below it) is left to the C library, which reads a terminated
    // text: a short number is copied to the stack.
    const char* first = number.data() + (number.front() == '+' ? 1 : 0);
    const char* last = number.data() + number.size();
    double quick = 0.0;
    const std::from_chars_result converted = std::from_chars(first, last, quick);
    if (converted.ec == std::errc() && converted.ptr == last) {
        value = quick;
        position_ = p;
        return true;
    }
    char shortCopy[kShortNumber + 1];
    std::string longCopy;
    const char* text = shortCopy;
    if (number.size() <= kShortNumber) {
        number.copy(shortCopy, number.size());
        shortCopy[number.size()] = '\0';
    } else {
        longCopy.assign(number);
        text = longCopy.c_str();
    }
    char* end = nullptr;
    double result = std::strtod(text, &end);
    if (end == text || !std::isfinite(result)) return false;
    value = result;
    position_ = p;
    return true;
}

bool LineScanner::ReadWord(std::string& word) {
    SkipBlanks();
    std::size_t start = position_;
    while (position_ < line_.size() &&
           !std::isspace(static_cast<unsigned char>(line_[position_]))) {
        ++position_;
    }
    if (position_ == start) return false;
    word.assign(line_.substr(start, position_ - start));
    return true;
}

bool LineScanner::ReadFixed(std::string& text, int count) {
    SkipBlanks();
    if (line_.size() - position_ < static_cast<std::size_t>(count)) return false;
    text.assign(line_.substr(position_, static_cast<std::size_t>(count)));
    position_ += static_cast<std::size_t>(count);
    return true;
}

bool LineScanner::AtEnd() {
    SkipBlanks();
    return position_ >= line_.size();
}

std::string_view LineScanner::Rest() const {
    return line_.substr(position_);
}

std::string StripLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace engine
