#include "model/ProblemFileFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "model/ProblemFileCLocale.h"
#include "model/SpeciesType.h"

namespace {

bool IsInlineBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlankLine(std::string_view line) {
    for (char c : line)
        if (!IsInlineBlank(c)) return false;
    return true;
}

// Reads the fields of one line the way the C library's scanf conversions would, but never past
// the line's end: each field may skip blanks before it, widths count the field's own characters.
class LineCursor {
  public:
    explicit LineCursor(std::string_view line) : line_(line) {}

    // "%Nd" (width 0: "%d"); the value must lie in [low, high].
    bool ReadInt(int width, int low, int high, int& out) {
        SkipBlanks();
        std::size_t limit = width > 0 ? pos_ + static_cast<std::size_t>(width) : line_.size();
        if (limit > line_.size()) limit = line_.size();
        std::size_t p = pos_;
        bool negative = false;
        if (p < limit && (line_[p] == '-' || line_[p] == '+')) negative = line_[p++] == '-';
        constexpr int kMaxDigits = 9;
        int digits = 0;
        long long value = 0;
        while (p < limit && IsDigit(line_[p])) {
            if (++digits > kMaxDigits) return false;
            value = value * 10 + (line_[p++] - '0');
        }
        if (digits == 0) return false;
        if (negative) value = -value;
        if (value < low || value > high) return false;
        pos_ = p;
        out = static_cast<int>(value);
        return true;
    }

    // "%lu" into a 32-bit id.
    bool ReadUInt32(std::uint32_t& out) {
        SkipBlanks();
        std::size_t p = pos_;
        if (p < line_.size() && line_[p] == '+') ++p;
        constexpr int kMaxDigits = 10;
        int digits = 0;
        unsigned long long value = 0;
        while (p < line_.size() && IsDigit(line_[p])) {
            if (++digits > kMaxDigits) return false;
            value = value * 10 + static_cast<unsigned long long>(line_[p++] - '0');
        }
        if (digits == 0 || value > std::numeric_limits<std::uint32_t>::max()) return false;
        pos_ = p;
        out = static_cast<std::uint32_t>(value);
        return true;
    }

    // "%lf"; only finite values are numbers of a problem file.
    bool ReadDouble(double& out) {
        SkipBlanks();
        if (pos_ >= line_.size()) return false;
        std::string rest(line_.substr(pos_));
        char* end = nullptr;
        double value = std::strtod(rest.c_str(), &end);
        if (end == rest.c_str() || !std::isfinite(value)) return false;
        pos_ += static_cast<std::size_t>(end - rest.c_str());
        out = value;
        return true;
    }

    // "%s": one token of 1 to maxLength characters.
    bool ReadToken(std::size_t maxLength, std::string& out) {
        SkipBlanks();
        std::size_t p = pos_;
        while (p < line_.size() && !IsInlineBlank(line_[p])) ++p;
        if (p == pos_ || p - pos_ > maxLength) return false;
        out.assign(line_.substr(pos_, p - pos_));
        pos_ = p;
        return true;
    }

    // Exactly n characters as they stand, blanks included.
    bool ReadRaw(std::size_t n, std::string& out) {
        if (line_.size() - pos_ < n) return false;
        out.assign(line_.substr(pos_, n));
        pos_ += n;
        return true;
    }

    void SkipBlanks() {
        while (pos_ < line_.size() && IsInlineBlank(line_[pos_])) ++pos_;
    }

    bool AtEnd() {
        SkipBlanks();
        return pos_ == line_.size();
    }

  private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

constexpr int kIntMax = std::numeric_limits<int>::max();
// A field-data run has a variable for each column of its file, up to 25; titrations and two-way
// analyses have at most three, which the loader checks.
constexpr int kMaxVariable = kProblemMaxVariables;
constexpr int kMaxComponentId = kComponentCount;
constexpr int kLowestSpeciesType = kSpeciesAqueous;
constexpr int kHighestSpeciesType = kLastSpeciesType;
constexpr int kMaxEditState = 3;
constexpr int kMaxSurfaceModel = 4;

class Parser {
  public:
    Parser(std::string_view text, ProblemImage& image) : image_(image) { SplitLines(text); }

    ProblemParseResult Run() {
        if (!ParseVersion() || !ParseMultiRunLine() || !ParseOptionsLine() || !ParseComponents() ||
            !ParseSpeciesSections())
            return failure_;
        return ProblemParseResult{true, 0, {}};
    }

  private:
    void SplitLines(std::string_view text) {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                remainder_ = text.substr(start);
                return;
            }
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines_.push_back(line);
            start = end + 1;
        }
    }

    bool Fail(const char* reason) {
        failure_.ok = false;
        failure_.line = static_cast<int>(next_ < lines_.size() ? next_ + 1 : lines_.size() + 1);
        failure_.reason = reason;
        return false;
    }

    bool NextLineIsBlank(std::size_t offset = 0) const {
        std::size_t i = next_ + offset;
        return i < lines_.size() && IsBlankLine(lines_[i]);
    }

    bool ParseVersion() {
        if (next_ >= lines_.size()) return Fail("missing version line");
        LineCursor cursor(lines_[next_]);
        int version = 0;
        if (!cursor.ReadInt(0, kOldestProblemFileVersion, kProblemFileVersion, version) ||
            !cursor.AtEnd())
            return Fail("unknown version");
        image_.version = version;
        ++next_;
        return true;
    }

    bool ParseMultiRunLine() {
        if (next_ >= lines_.size()) return Fail("missing MultiRun line");
        LineCursor c(lines_[next_]);
        if (!c.ReadInt(1, 0, 3, image_.multiRunKind)) return Fail("MultiRun kind");
        if (!c.ReadInt(2, 0, kMaxVariable, image_.variableCount))
            return Fail("number of variables");
        std::string token;
        if (!c.ReadToken(kProblemPathTokenMax, token)) return Fail("path token");
        for (char& ch : token)
            if (ch == '%') ch = ' ';
        image_.pathToken = token;
        for (ProblemRange& range : image_.ranges) {
            if (!c.ReadDouble(range.start) || !c.ReadDouble(range.end) ||
                !c.ReadInt(0, 0, kIntMax, range.points))
                return Fail("MultiRun range");
        }
        if (!c.AtEnd()) return Fail("text after the MultiRun ranges");
        ++next_;
        return true;
    }

    bool ParseOptionsLine() {
        if (next_ >= lines_.size()) return Fail("missing options line");
        LineCursor c(lines_[next_]);
        ProblemOptions& o = image_.options;
        o = ProblemOptions{};
        const int version = image_.version;
        int placeholder = 0;
        bool ok =
            c.ReadInt(1, 0, kMaxVariable, o.temperatureVariable) && c.ReadDouble(o.temperature);
        if (ok && version == 3) ok = c.ReadInt(2, 0, 1, o.temperatureCorrections);
        ok = ok && c.ReadInt(2, 0, kMaxSurfaceModel, o.surfaceModel) &&
             c.ReadInt(1, 0, kMaxVariable, o.surfaceAreaVariable) && c.ReadDouble(o.surfaceArea);
        if (ok && version >= 2) {
            ok = c.ReadInt(1, 0, kMaxVariable, o.solidsVariable) &&
                 c.ReadDouble(o.solidsConcentration) && c.ReadInt(1, 0, 9, placeholder) &&
                 c.ReadDouble(o.capacitance1) && c.ReadInt(1, 0, 9, placeholder) &&
                 c.ReadDouble(o.capacitance2);
        }
        ok = ok && c.ReadInt(2, -1, 1, o.ionicStrengthMode) && c.ReadDouble(o.massBalanceEpsilon) &&
             c.ReadDouble(o.reportThreshold) && c.ReadInt(0, 0, kIntMax, o.maxIterations) &&
             c.ReadDouble(o.ionicStrengthEpsilon);
        if (ok && version == 3)
            ok = c.ReadDouble(o.fixedIonicStrength) && c.ReadInt(2, 0, 1, o.phByElectroneutrality);
        if (!ok) return Fail("options line");
        if (!c.AtEnd()) return Fail("text after the options");
        ++next_;
        return true;
    }

    bool ParseComponents() {
        image_.components.clear();
        bool seen[kMaxComponentId + 1] = {};
        while (true) {
            if (next_ >= lines_.size()) return Fail("component section not ended");
            if (NextLineIsBlank()) break;
            if (image_.components.size() == static_cast<std::size_t>(kProblemMaxComponents))
                return Fail("more than 25 components");
            LineCursor c(lines_[next_]);
            ProblemComponentLine component;
            if (!c.ReadInt(7, 1, kMaxComponentId, component.id) || !c.ReadDouble(component.guess) ||
                !c.ReadInt(0, 0, kMaxVariable, component.variable) ||
                !c.ReadDouble(component.total) ||
                !c.ReadToken(kProblemComponentNameMax, component.name) ||
                !c.ReadInt(2, -9, 99, component.charge) || !c.ReadDouble(component.value4) ||
                !c.ReadDouble(component.value5) || !c.AtEnd())
                return Fail("component line");
            if (seen[component.id]) return Fail("component listed twice");
            seen[component.id] = true;
            image_.components.push_back(std::move(component));
            ++next_;
        }
        ++next_;
        return true;
    }

    // The file ends with two empty lines after the last section, and nothing else follows.
    bool AtFileEnd() const {
        if (!NextLineIsBlank(0) || !NextLineIsBlank(1)) return false;
        for (std::size_t i = next_ + 2; i < lines_.size(); ++i)
            if (!IsBlankLine(lines_[i])) return false;
        return IsBlankLine(remainder_);
    }

    bool ParseSpeciesSections() {
        image_.groups.clear();
        int lastType = 0;
        std::size_t speciesCount = 0;
        while (!AtFileEnd()) {
            if (next_ >= lines_.size()) return Fail("file ends before its closing empty lines");
            LineCursor typeCursor(lines_[next_]);
            ProblemSpeciesGroup group;
            if (!typeCursor.ReadInt(0, kLowestSpeciesType, kHighestSpeciesType, group.type) ||
                !typeCursor.AtEnd())
                return Fail("species type line");
            if (group.type <= lastType) return Fail("species types out of order");
            lastType = group.type;
            ++next_;
            do {
                if (next_ >= lines_.size()) return Fail("species section not ended");
                // The 401st species is refused by the reader's caller, which knows the message;
                // anything far beyond that cannot be a problem file.
                if (++speciesCount > static_cast<std::size_t>(kProblemMaxSpecies) * 4)
                    return Fail("too many species lines");
                ProblemSpeciesLine species;
                if (!ParseSpeciesLine(lines_[next_], species)) return Fail("species line");
                group.species.push_back(std::move(species));
                ++next_;
            } while (!NextLineIsBlank());
            ++next_;
            image_.groups.push_back(std::move(group));
        }
        return true;
    }

    static bool ParseSpeciesLine(std::string_view line, ProblemSpeciesLine& s) {
        LineCursor c(line);
        if (!c.ReadUInt32(s.id)) return false;
        c.SkipBlanks();
        if (!c.ReadRaw(kProblemSpeciesNameWidth, s.name)) return false;
        if (s.name[0] == '~') s.name[0] = ' ';
        if (!c.ReadInt(2, 0, kMaxVariable, s.logKVariable) || !c.ReadDouble(s.logK)) return false;
        for (ProblemCoefficient& pair : s.coefficients)
            if (!c.ReadInt(4, 0, kMaxComponentId, pair.componentId) ||
                !c.ReadDouble(pair.coefficient))
                return false;
        return c.ReadInt(2, 0, kMaxVariable, s.deltaHVariable) && c.ReadDouble(s.deltaH) &&
               c.ReadInt(1, 0, kMaxEditState, s.state) && c.AtEnd();
    }

    ProblemImage& image_;
    std::vector<std::string_view> lines_;
    std::string_view remainder_;
    std::size_t next_ = 0;
    ProblemParseResult failure_;
};

}  // namespace

ProblemParseResult ParseProblemImage(std::string_view text, ProblemImage& image) {
    ProblemFileCLocale cLocale;
    image = ProblemImage{};
    if (text.size() > kProblemFileMaxBytes) return ProblemParseResult{false, 0, "file too large"};
    if (text.find('\0') != std::string_view::npos)
        return ProblemParseResult{false, 0, "binary content"};
    Parser parser(text, image);
    ProblemParseResult result = parser.Run();
    if (!result.ok) image = ProblemImage{};
    return result;
}
