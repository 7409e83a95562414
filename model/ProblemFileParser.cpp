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
// With columns on, an integer field that follows a number, a fixed name or the line's start is
// taken at its columns, blanks included, as the writer laid it out: "%2d%9.3lf" of 0 and 10001
// is " 010001.000", which scanf would read as 1 and 1.0.
class LineCursor {
  public:
    LineCursor(std::string_view line, bool columns) : line_(line), columns_(columns) {}

    // "%Nd" (width 0: "%d"); the value must lie in [low, high]. fieldWidth is the columns the
    // writer gives the field when they differ from the scanf width (" %2d" takes three).
    bool ReadInt(int width, int low, int high, int& out, int fieldWidth = -1) {
        const int columnsWide = fieldWidth >= 0 ? fieldWidth : width;
        if (columns_ && anchored_ && columnsWide > 0 &&
            pos_ + static_cast<std::size_t>(columnsWide) <= line_.size()) {
            const std::string_view field =
                line_.substr(pos_, static_cast<std::size_t>(columnsWide));
            if (field.find_first_of("0123456789") != std::string_view::npos)
                return ReadIntField(field, low, high, out);
        }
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
        anchored_ = true;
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
        anchored_ = true;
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
        anchored_ = true;
        out = value;
        return true;
    }

    // "%s": one token of 1 to maxLength characters. With splitLonger, a longer token is a field
    // of maxLength characters run into the next field (a name of 12 into its negative charge).
    bool ReadToken(std::size_t maxLength, std::string& out, bool splitLonger = false) {
        SkipBlanks();
        std::size_t p = pos_;
        while (p < line_.size() && !IsInlineBlank(line_[p])) ++p;
        if (p == pos_) return false;
        if (p - pos_ > maxLength) {
            if (!splitLonger) return false;
            p = pos_ + maxLength;
        }
        anchored_ = p - pos_ == maxLength;
        out.assign(line_.substr(pos_, p - pos_));
        pos_ = p;
        return true;
    }

    // Exactly n characters as they stand, blanks included.
    bool ReadRaw(std::size_t n, std::string& out) {
        if (line_.size() - pos_ < n) return false;
        out.assign(line_.substr(pos_, n));
        pos_ += n;
        anchored_ = true;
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
    // Blanks, a sign and digits filling the field, blanks after them at most.
    bool ReadIntField(std::string_view field, int low, int high, int& out) {
        std::size_t p = 0;
        while (p < field.size() && IsInlineBlank(field[p])) ++p;
        bool negative = false;
        if (p < field.size() && (field[p] == '-' || field[p] == '+')) negative = field[p++] == '-';
        long long value = 0;
        std::size_t digits = 0;
        while (p < field.size() && IsDigit(field[p])) {
            value = value * 10 + (field[p++] - '0');
            ++digits;
        }
        while (p < field.size() && IsInlineBlank(field[p])) ++p;
        if (digits == 0 || digits > 9 || p != field.size()) return false;
        if (negative) value = -value;
        if (value < low || value > high) return false;
        pos_ += field.size();
        out = static_cast<int>(value);
        return true;
    }

    std::string_view line_;
    std::size_t pos_ = 0;
    bool columns_ = false;
    bool anchored_ = true;  ///< the cursor stands where the writer's next field begins
};

constexpr int kIntMax = std::numeric_limits<int>::max();
// A field-data run has a variable for each column of its file; titrations and two-way analyses
// have fewer, which the loader checks.
constexpr int kMaxVariable = kProblemMaxVariables;
constexpr int kMaxComponentId = kComponentCount;
constexpr int kLowestSpeciesType = kSpeciesAqueous;
constexpr int kHighestSpeciesType = kLastSpeciesType;
constexpr int kMaxEditState = 3;
constexpr int kMaxSurfaceModel = 4;

class Parser {
  public:
    Parser(std::string_view text, ProblemImage& image, bool columns)
        : image_(image), columns_(columns) {
        SplitLines(text);
    }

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
        LineCursor cursor(lines_[next_], false);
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
        const char* reason = nullptr;
        if (!EitherLayout([&](bool columns) {
                ProblemImage read;
                reason = ParseMultiRunFields(LineCursor(lines_[next_], columns), read);
                if (reason != nullptr) return false;
                image_.multiRunKind = read.multiRunKind;
                image_.variableCount = read.variableCount;
                image_.pathToken = read.pathToken;
                image_.ranges = read.ranges;
                return true;
            }))
            return Fail(reason);
        ++next_;
        return true;
    }

    static const char* ParseMultiRunFields(LineCursor c, ProblemImage& image) {
        if (!c.ReadInt(1, 0, 3, image.multiRunKind)) return "MultiRun kind";
        if (!c.ReadInt(2, 0, kMaxVariable, image.variableCount)) return "number of variables";
        std::string token;
        if (!c.ReadToken(kProblemPathTokenMax, token)) return "path token";
        for (char& ch : token)
            if (ch == '%') ch = ' ';
        image.pathToken = token;
        for (ProblemRange& range : image.ranges) {
            if (!c.ReadDouble(range.start) || !c.ReadDouble(range.end) ||
                !c.ReadInt(0, 0, kIntMax, range.points))
                return "MultiRun range";
        }
        if (!c.AtEnd()) return "text after the MultiRun ranges";
        return nullptr;
    }

    // A line is read at the writer's columns first, then as scanf would read it (files written
    // by hand or by earlier versions); the column reading is off when checking what a scanf
    // reader (the engine) makes of a text.
    template <typename Read>
    bool EitherLayout(Read read) const {
        return (columns_ && read(true)) || read(false);
    }

    bool ParseOptionsLine() {
        if (next_ >= lines_.size()) return Fail("missing options line");
        const char* reason = nullptr;
        if (!EitherLayout([&](bool columns) {
                ProblemOptions read;
                reason = ParseOptionsFields(LineCursor(lines_[next_], columns), read);
                if (reason == nullptr) image_.options = read;
                return reason == nullptr;
            }))
            return Fail(reason);
        ++next_;
        return true;
    }

    const char* ParseOptionsFields(LineCursor c, ProblemOptions& o) const {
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
        if (!ok) return "options line";
        if (!c.AtEnd()) return "text after the options";
        return nullptr;
    }

    bool ParseComponents() {
        image_.components.clear();
        bool seen[kMaxComponentId + 1] = {};
        while (true) {
            if (next_ >= lines_.size()) return Fail("component section not ended");
            if (NextLineIsBlank()) break;
            if (image_.components.size() == static_cast<std::size_t>(kProblemMaxComponents))
                return Fail("more than 25 components");
            ProblemComponentLine component;
            if (!EitherLayout([&](bool columns) {
                    component = ProblemComponentLine{};
                    return ParseComponentLine(LineCursor(lines_[next_], columns), component);
                }))
                return Fail("component line");
            if (seen[component.id]) return Fail("component listed twice");
            seen[component.id] = true;
            image_.components.push_back(std::move(component));
            ++next_;
        }
        ++next_;
        return true;
    }

    // "%7d%6.2lf %2d%10.3lE %-12s%2d%9.2lf%9.2lf"; a name of 12 characters runs into a negative
    // charge.
    static bool ParseComponentLine(LineCursor c, ProblemComponentLine& component) {
        constexpr int kVariableColumns = 3;
        return c.ReadInt(7, 1, kMaxComponentId, component.id) && c.ReadDouble(component.guess) &&
               c.ReadInt(0, 0, kMaxVariable, component.variable, kVariableColumns) &&
               c.ReadDouble(component.total) &&
               c.ReadToken(kProblemComponentNameMax, component.name, true) &&
               c.ReadInt(2, -9, 99, component.charge) && c.ReadDouble(component.value4) &&
               c.ReadDouble(component.value5) && c.AtEnd();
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
            LineCursor typeCursor(lines_[next_], false);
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
                if (!EitherLayout([&](bool columns) {
                        species = ProblemSpeciesLine{};
                        return ParseSpeciesLine(LineCursor(lines_[next_], columns), species);
                    }))
                    return Fail("species line");
                group.species.push_back(std::move(species));
                ++next_;
            } while (!NextLineIsBlank());
            ++next_;
            image_.groups.push_back(std::move(group));
        }
        return true;
    }

    static bool ParseSpeciesLine(LineCursor c, ProblemSpeciesLine& s) {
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
    bool columns_ = true;
    std::vector<std::string_view> lines_;
    std::string_view remainder_;
    std::size_t next_ = 0;
    ProblemParseResult failure_;
};

}  // namespace

ProblemParseResult ParseProblemImage(std::string_view text, ProblemImage& image,
                                     ProblemLayout layout) {
    ProblemFileCLocale cLocale;
    image = ProblemImage{};
    if (text.size() > kProblemFileMaxBytes) return ProblemParseResult{false, 0, "file too large"};
    if (text.find('\0') != std::string_view::npos)
        return ProblemParseResult{false, 0, "binary content"};
    Parser parser(text, image, layout == ProblemLayout::ColumnsOrScanned);
    ProblemParseResult result = parser.Run();
    if (!result.ok) image = ProblemImage{};
    return result;
}
