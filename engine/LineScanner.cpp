#include "engine/LineScanner.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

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
    std::string text(line_.substr(position_, p - position_));
    char* end = nullptr;
    double result = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(result)) return false;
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
