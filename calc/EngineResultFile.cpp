#include "calc/EngineResultFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Character positions of the fields, counted from 0 (first, one past the last).
struct FieldSpan {
    int first;
    int end;
};
constexpr FieldSpan kObservationField = {0, 4};
constexpr FieldSpan kSpeciesIdField = {4, 12};
constexpr FieldSpan kNameField = {13, 33};
constexpr FieldSpan kTypeField = {34, 35};
constexpr FieldSpan kValueFields[kResultValueCount] = {
    {36, 48}, {48, 59}, {59, 67}, {67, 75}, {75, 83}};
// Room for a line that is too long to be a result line, so that it is caught, not split.
constexpr int kLineBufferBytes = 256;

std::string_view Cut(const std::string& text, FieldSpan span) {
    return std::string_view(text).substr(static_cast<std::size_t>(span.first),
                                         static_cast<std::size_t>(span.end - span.first));
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

template <typename T>
bool ReadNumber(std::string_view field, T& value) {
    field = Trim(field);
    if (field.empty()) return false;
    if (field.front() == '+') field.remove_prefix(1);
    const char* end = field.data() + field.size();
    auto [ptr, ec] = std::from_chars(field.data(), end, value);
    return ec == std::errc() && ptr == end;
}

}  // namespace

bool ResultLineBefore(const EngineResultLine& a, const EngineResultLine& b) {
    if (a.type != b.type) return a.type < b.type;
    return a.speciesId < b.speciesId;
}

bool ParseResultLine(const std::string& text, EngineResultLine& line, std::string& why) {
    if (static_cast<int>(text.size()) != kResultLineLength) {
        why = "it has " + std::to_string(text.size()) + " characters instead of " +
              std::to_string(kResultLineLength);
        return false;
    }
    if (!ReadNumber(Cut(text, kObservationField), line.observation) || line.observation < 1) {
        why = "its observation number cannot be read";
        return false;
    }
    if (!ReadNumber(Cut(text, kSpeciesIdField), line.speciesId) || line.speciesId < 0) {
        why = "its species id cannot be read";
        return false;
    }
    line.name.assign(Cut(text, kNameField));
    if (!ReadNumber(Cut(text, kTypeField), line.type) || line.type < 1 ||
        line.type > kPseudoLineType) {
        why = "its species type is not 1 to 7";
        return false;
    }
    for (int v = 0; v < kResultValueCount; ++v) {
        if (!ReadNumber(Cut(text, kValueFields[v]), line.values[v])) {
            why = "its value " + std::to_string(v + 1) + " cannot be read";
            return false;
        }
        // The engine writes 9999 for a value it has not got: anything else not finite is damage.
        if (!std::isfinite(line.values[v])) {
            why = "its value " + std::to_string(v + 1) + " is not a finite number";
            return false;
        }
    }
    return true;
}

std::int64_t ResultLineKey(const EngineResultLine& line) {
    const int kind = line.type == kPseudoLineType ? 1 : line.type == kComponentLineType ? 2 : 0;
    return line.speciesId * 3 + kind;
}

std::string ResultFileName(int componentId) {
    return engine::kResultFilePrefix + std::to_string(componentId);
}

bool EngineResultFile::Open(const std::string& path, std::string& error) {
    path_ = path;
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (!file_) {
        error = "The result file " + path + " cannot be opened.";
        return false;
    }
    char text[kLineBufferBytes];
    if (std::fgets(text, sizeof text, file_.get()) == nullptr) {
        error = "The result file " + path + " is empty.";
        return false;
    }
    std::string_view first(text);
    while (!first.empty() && (first.back() == '\n' || first.back() == '\r')) first.remove_suffix(1);
    if (!ReadNumber(first, count_) || count_ < 1 || count_ > kMaxLinesPerObservation) {
        error = "The result file " + path + " does not start with a line count of 1 to " +
                std::to_string(kMaxLinesPerObservation) + ".";
        return false;
    }
    return Rewind();
}

bool EngineResultFile::Rewind() {
    if (!file_ || std::fseek(file_.get(), kResultDataOffset, SEEK_SET) != 0) return false;
    lineNumber_ = 1;
    expectedObservation_ = 1;
    return true;
}

// Every observation lists the lines of the first, once each, with the same types; only a solid
// may be precipitated in one observation and dissolved in another.
std::string EngineResultFile::CheckAgainstFirst(const EngineResultLine& line, int index) {
    const std::int64_t key = ResultLineKey(line);
    const auto species = [&line] {
        std::string name = line.name;
        name.erase(name.find_last_not_of(' ') + 1);
        return "species " + std::to_string(line.speciesId) + " " + name;
    };
    const std::size_t at = static_cast<std::size_t>(index);
    if (expectedObservation_ == 1) {
        if (at == 0) {
            firstPosition_.clear();
            firstKeys_.assign(static_cast<std::size_t>(count_), 0);
            firstTypes_.assign(static_cast<std::size_t>(count_), 0);
            seenIn_.assign(static_cast<std::size_t>(count_), 1);
        }
        if (!firstPosition_.emplace(key, index).second)
            return "it repeats the line of " + species() + " in observation 1";
        firstKeys_[at] = key;
        firstTypes_[at] = line.type;
        return "";
    }
    std::size_t position = at;
    if (firstKeys_[at] != key) {
        const auto found = firstPosition_.find(key);
        if (found == firstPosition_.end())
            return species() + " of type " + std::to_string(line.type) +
                   " is not among the lines of observation 1";
        position = static_cast<std::size_t>(found->second);
    }
    if (seenIn_[position] == expectedObservation_)
        return "it repeats the line of " + species() + " in observation " +
               std::to_string(expectedObservation_);
    seenIn_[position] = expectedObservation_;
    const int firstType = firstTypes_[position];
    const auto solid = [](int type) { return type == 4 || type == 5; };
    if (line.type != firstType && !(solid(line.type) && solid(firstType)))
        return species() + " has type " + std::to_string(line.type) + " where observation 1 has " +
               std::to_string(firstType);
    return "";
}

EngineResultFile::Block EngineResultFile::ReadBlock(std::vector<EngineResultLine>& block,
                                                    std::string& error) {
    block.resize(static_cast<std::size_t>(count_));
    char text[kLineBufferBytes];
    std::string line;
    for (int i = 0; i < count_; ++i) {
        if (std::fgets(text, sizeof text, file_.get()) == nullptr) {
            if (i == 0 && std::feof(file_.get())) return Block::kEnd;
            error = "The result file " + path_ + " ends inside observation " +
                    std::to_string(expectedObservation_) + ".";
            return Block::kDamaged;
        }
        ++lineNumber_;
        line.assign(text);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string why;
        EngineResultLine& parsed = block[static_cast<std::size_t>(i)];
        if (!ParseResultLine(line, parsed, why)) {
            error = "Line " + std::to_string(lineNumber_) + " of the result file " + path_ +
                    " is damaged: " + why + ".";
            return Block::kDamaged;
        }
        if (parsed.observation == expectedObservation_) why = CheckAgainstFirst(parsed, i);
        if (!why.empty()) {
            error = "Line " + std::to_string(lineNumber_) + " of the result file " + path_ +
                    " is damaged: " + why + ".";
            return Block::kDamaged;
        }
        if (parsed.observation != expectedObservation_) {
            error = "Line " + std::to_string(lineNumber_) + " of the result file " + path_ +
                    " belongs to observation " + std::to_string(parsed.observation) +
                    " where observation " + std::to_string(expectedObservation_) +
                    " is expected: the line count does not fit the file.";
            return Block::kDamaged;
        }
    }
    std::stable_sort(block.begin(), block.end(), ResultLineBefore);
    ++expectedObservation_;
    return Block::kRead;
}
