#include "tests/data/ChemicalFormula.h"

#include <cctype>
#include <cstdlib>

namespace thermtest {
namespace {

bool isNumberStart(const std::string& s, size_t pos) {
    return pos < s.size() && (std::isdigit(static_cast<unsigned char>(s[pos])) ||
                              (s[pos] == '.' && pos + 1 < s.size() &&
                               std::isdigit(static_cast<unsigned char>(s[pos + 1]))));
}

double readNumber(const std::string& s, size_t& pos) {
    const char* begin = s.c_str() + pos;
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    pos += static_cast<size_t>(end - begin);
    return value;
}

// Reads elements and groups up to a ')' or the end; false on a malformed text.
bool parseGroup(const std::string& s, size_t& pos, std::map<std::string, double>& counts) {
    while (pos < s.size()) {
        char ch = s[pos];
        if (ch == ')') return true;
        if (ch == '(') {
            ++pos;
            std::map<std::string, double> inner;
            if (!parseGroup(s, pos, inner) || pos >= s.size() || s[pos] != ')') return false;
            ++pos;
            double multiplier = isNumberStart(s, pos) ? readNumber(s, pos) : 1.0;
            for (const auto& [element, n] : inner) counts[element] += n * multiplier;
            continue;
        }
        if (!std::isupper(static_cast<unsigned char>(ch))) return false;
        size_t start = pos++;
        while (pos < s.size() &&
               (std::islower(static_cast<unsigned char>(s[pos])) || s[pos] == '_'))
            ++pos;
        std::string element = s.substr(start, pos - start);
        counts[element] += isNumberStart(s, pos) ? readNumber(s, pos) : 1.0;
    }
    return true;
}

}  // namespace

std::optional<ChemicalFormula> parseFormula(const std::string& text) {
    ChemicalFormula result;
    std::string body = text;
    size_t sign = body.find_last_of("+-");
    if (sign != std::string::npos && sign > 0) {
        std::string magnitude = body.substr(sign + 1);
        bool numeric = magnitude.find_first_not_of("0123456789.") == std::string::npos;
        if (numeric) {
            double value = magnitude.empty() ? 1.0 : std::atof(magnitude.c_str());
            result.charge = body[sign] == '+' ? value : -value;
            body.resize(sign);
        }
    }
    if (body == "e") return result;
    size_t start = 0;
    while (start <= body.size()) {
        size_t colon = body.find(':', start);
        std::string part =
            body.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        size_t pos = 0;
        double multiplier = isNumberStart(part, 0) ? readNumber(part, pos) : 1.0;
        std::map<std::string, double> counts;
        if (part.empty() || !parseGroup(part, pos, counts) || pos != part.size())
            return std::nullopt;
        for (const auto& [element, n] : counts) result.elements[element] += n * multiplier;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return result;
}

}  // namespace thermtest
