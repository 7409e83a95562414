#include "model/TvdDescriptor.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <sstream>

#include "engine/csolver.h"
#include "model/ComponentTable.h"
#include "model/MultiRunSettings.h"
#include "model/RegularFile.h"
#include "model/ResultTableLayout.h"
#include "model/RunConfiguration.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kMaxLinesPerObservation = engine::kMaxLinesPerObservation;
constexpr std::size_t kMaxTableNameLength = 24;
constexpr std::size_t kMaxMultiRunNameLength = 19;
constexpr const char* kHeaderExtension = engine::kHeaderExtension;
constexpr const char* kLogExtension = engine::kLogExtension;
constexpr const char* kIndexExtension = kResultIndexExtension;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Every blank-separated word of the line as a 64-bit integer; false for anything else.
bool ReadIntegers(const std::string& line, std::vector<std::int64_t>& values) {
    values.clear();
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        std::int64_t value = 0;
        auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec != std::errc() || ptr != word.data() + word.size()) return false;
        values.push_back(value);
    }
    return true;
}

// The names are those the import gives an object of its descriptor's name: its header and log
// of the descriptor's base, its tables of that base's prefix, a letter per kind of table and each
// component's id. Delete, Copy and a replacing run act on exactly these files, so a name of
// another form (a pattern such as "*.dbf", another object's header or table, which a descriptor
// copied under a new name still holds) makes the descriptor damaged rather than reach files that
// are not its own.
bool HasItsOwnNames(const TvdDescriptor& d, const std::string& descriptorName, std::string& why) {
    const std::string base = DescriptorBaseName(descriptorName);
    if (d.headerName != base + kHeaderExtension || d.logName != base + kLogExtension) {
        why = "its header and log " + d.headerName + " and " + d.logName + " are not " + base +
              kHeaderExtension + " and " + base + kLogExtension + ", those of its own name";
        return false;
    }
    const std::string prefix = TablePrefix(base);
    const bool multiRun = d.multiRunName != kNoMultiRunTable;
    if (multiRun && (!IsMultiRunTableName(d.multiRunName) ||
                     d.multiRunName.compare(0, kTablePrefixLength, prefix) != 0)) {
        why = "its MultiRun table name " + d.multiRunName + " is not one of a MultiRun table of " +
              descriptorName;
        return false;
    }
    const std::size_t n = d.componentIds.size();
    for (std::size_t t = 0; t < d.tableNames.size(); ++t) {
        const std::string& name = d.tableNames[t];
        const bool species = t < n;
        const std::string& first = d.tableNames[species ? 0 : n];
        if (!IsComponentTableName(name, species ? kSpeciesTableMark : kVariablesTableMark,
                                  d.componentIds[t % n]) ||
            name.compare(0, kTablePrefixLength, prefix) != 0 ||
            name[kTablePrefixLength] != first[kTablePrefixLength]) {
            why = "its table name " + name + " is not that of the " +
                  (species ? "species" : "variables") + " table of component " +
                  std::to_string(d.componentIds[t % n]) + " of " + descriptorName;
            return false;
        }
    }
    return true;
}

class DescriptorParser {
  public:
    DescriptorParser(const std::string& text, std::string descriptorName, TvdDescriptor& d)
        : lines_(SplitLines(text)), descriptorName_(std::move(descriptorName)), d_(d) {}

    TvdStatus Parse(std::string& why);

  private:
    bool Numbers(std::size_t count, const char* what, std::vector<std::int64_t>& values,
                 std::string& why) {
        if (next_ >= lines_.size() || !ReadIntegers(lines_[next_], values) ||
            (count != 0 && values.size() != count) || values.empty()) {
            why = std::string("its ") + what + " line (line " + std::to_string(next_ + 1) +
                  ") cannot be read";
            return false;
        }
        ++next_;
        return true;
    }
    bool Name(std::size_t longest, const char* what, std::string& name, std::string& why) {
        if (next_ >= lines_.size() || !IsBareFileName(lines_[next_]) ||
            lines_[next_].size() > longest) {
            why = std::string("its ") + what + " (line " + std::to_string(next_ + 1) +
                  ") is not a plain file name of this directory";
            return false;
        }
        name = lines_[next_++];
        return true;
    }

    std::vector<std::string> lines_;
    std::string descriptorName_;
    TvdDescriptor& d_;
    std::size_t next_ = 0;
};

TvdStatus DescriptorParser::Parse(std::string& why) {
    std::vector<std::int64_t> v;
    if (!ReadTvdStart(lines_.empty() ? std::string() : lines_[0], d_.version, d_.observations, why))
        return TvdStatus::kDamaged;
    next_ = 1;
    if (next_ >= lines_.size()) {
        why = "it holds only the engine's start: the run was never imported";
        return TvdStatus::kIncomplete;
    }
    if (d_.version <= 1) {
        d_.kind = d_.observations != 1 ? kTitration : kSingleRun;
    } else {
        if (!Numbers(1, "kind", v, why)) return TvdStatus::kDamaged;
        if (v[0] < kSingleRun || v[0] > kFieldData) {
            why = "its MultiRun kind is not " + std::to_string(kSingleRun) + " to " +
                  std::to_string(kFieldData);
            return TvdStatus::kDamaged;
        }
        d_.kind = static_cast<int>(v[0]);
    }
    if (!Numbers(1, "table count", v, why)) return TvdStatus::kDamaged;
    const std::int64_t tables = v[0];
    if (!Numbers(0, "components", v, why)) return TvdStatus::kDamaged;
    const std::int64_t n = v[0];
    // The import writes 2n tables, or none and no components when the run made no observation.
    if (n < 0 || n > kMaxProblemComponents || static_cast<std::int64_t>(v.size()) != n + 1 ||
        tables != 2 * n) {
        why = "its table and component counts do not agree";
        return TvdStatus::kDamaged;
    }
    std::set<std::int64_t> ids;
    for (std::int64_t i = 1; i <= n; ++i) {
        if (v[i] < 1 || v[i] > kComponentCount || !ids.insert(v[i]).second) {
            why =
                "its component ids are not distinct ids of 1 to " + std::to_string(kComponentCount);
            return TvdStatus::kDamaged;
        }
        d_.componentIds.push_back(static_cast<int>(v[i]));
    }
    d_.componentCount = static_cast<int>(n);
    const std::size_t entries = static_cast<std::size_t>(tables) + 1;
    if (!Numbers(entries, "species counts", v, why)) return TvdStatus::kDamaged;
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (v[i] < 0 || v[i] > kMaxLinesPerObservation) {
            why = "a species count is out of range";
            return TvdStatus::kDamaged;
        }
    }
    d_.speciesCounts.assign(v.begin(), v.end());
    if (!Numbers(entries, "sizes", v, why)) return TvdStatus::kDamaged;
    std::int64_t sum = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (v[i] < 0) {
            why = "a table size is negative";
            return TvdStatus::kDamaged;
        }
        if (v[i] > std::numeric_limits<std::int64_t>::max() - sum) {
            why = "its table sizes add up past any file system";
            return TvdStatus::kDamaged;
        }
        sum += v[i];
    }
    if (v[0] != sum) {
        why = "its total size is not the sum of the table sizes";
        return TvdStatus::kDamaged;
    }
    d_.sizes.assign(v.begin(), v.end());
    if (!Name(kMaxDescriptorNameLength, "header name", d_.headerName, why) ||
        !Name(kMaxDescriptorNameLength, "log name", d_.logName, why) ||
        !Name(kMaxMultiRunNameLength, "MultiRun table name", d_.multiRunName, why)) {
        return TvdStatus::kDamaged;
    }
    for (std::int64_t i = 0; i < tables; ++i) {
        std::string name;
        if (!Name(kMaxTableNameLength, "table name", name, why)) return TvdStatus::kDamaged;
        d_.tableNames.push_back(name);
    }
    d_.tableCount = static_cast<int>(tables);
    if (!HasItsOwnNames(d_, descriptorName_, why)) return TvdStatus::kDamaged;
    return TvdStatus::kRead;
}

std::string Field8(std::int64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, " %7lld", static_cast<long long>(value));
    return text;
}

void Report(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
    return text.size() > end.size() &&
           platform::SameNameIgnoringCase(std::string_view(text).substr(text.size() - end.size()),
                                          end);
}

}  // namespace

bool ReadTvdStart(const std::string& firstLine, int& version, int& observations, std::string& why) {
    std::vector<std::int64_t> v;
    if (!ReadIntegers(firstLine, v) || v.size() != 2) {
        why = "its start line (line 1) cannot be read";
        return false;
    }
    if (v[0] < 1 || v[0] > kDescriptorVersion || v[1] < 0 || v[1] > engine::kMaxObservations) {
        why = "its version or observation count is out of range";
        return false;
    }
    version = static_cast<int>(v[0]);
    observations = static_cast<int>(v[1]);
    return true;
}

std::string DescriptorBaseName(const std::string& descriptorName) {
    const std::size_t dot = descriptorName.rfind('.');
    return dot == std::string::npos ? descriptorName : descriptorName.substr(0, dot);
}

bool IsDescriptorName(const std::string& name) {
    return IsBareFileName(name) && name.find_first_of("*?") == std::string::npos &&
           EndsWithIgnoringCase(name, kDescriptorExtension);
}

bool IsFileOfObjectForm(const std::string& name, const std::string& descriptorName) {
    if (!IsDescriptorName(descriptorName)) return false;
    const std::string base = DescriptorBaseName(descriptorName);
    if (name == descriptorName || name == base + kHeaderExtension || name == base + kLogExtension)
        return true;
    std::string table = name;
    if (EndsWithIgnoringCase(name, kIndexExtension))
        table = name.substr(0, name.size() - std::strlen(kIndexExtension)) + kResultTableExtension;
    return IsResultTableName(table) && table.compare(0, kTablePrefixLength, TablePrefix(base)) == 0;
}

bool IsBareFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find_first_of("/\\") != std::string::npos) return false;
    if (name.find('\0') != std::string::npos) return false;
    return name.find_first_not_of(' ') != std::string::npos;
}

TvdStatus ReadTvdDescriptor(TvdDescriptor& descriptor, const std::string& path,
                            std::string* error) {
    descriptor = TvdDescriptor{};
    if (path == kNoDescriptorPath) return TvdStatus::kNone;
    std::string text;
    if (!ReadWholeFile(path, text)) {
        Report(error, "The descriptor " + path + " cannot be read.");
        return TvdStatus::kMissing;
    }
    return ParseTvdDescriptor(descriptor, text, NameOf(path), path, error);
}

TvdStatus ParseTvdDescriptor(TvdDescriptor& descriptor, const std::string& text,
                             const std::string& descriptorName, const std::string& shownPath,
                             std::string* error) {
    descriptor = TvdDescriptor{};
    TvdDescriptor read;
    std::string why;
    const TvdStatus status = DescriptorParser(text, descriptorName, read).Parse(why);
    if (status != TvdStatus::kRead) {
        Report(error, "The descriptor " + shownPath + " cannot be used: " + why + ".");
        descriptor.version = read.version;
        descriptor.observations = read.observations;
        return status;
    }
    descriptor = std::move(read);
    return TvdStatus::kRead;
}

void ReleaseTvdDescriptor(TvdDescriptor* descriptor, int flags) {
    if (descriptor == nullptr) return;
    *descriptor = TvdDescriptor{};
    if ((flags & 1) != 0) delete descriptor;
}

std::string FormatTvdDescriptor(const TvdDescriptor& d) {
    std::string out = std::to_string(d.version) + " " + std::to_string(d.observations) + "\n";
    if (d.version > 1) out += Field8(d.kind) + "\n";
    out += Field8(d.tableCount) + "\n";
    out += Field8(d.componentCount);
    for (int id : d.componentIds) out += Field8(id);
    out += "\n";
    for (int count : d.speciesCounts) out += Field8(count);
    out += "\n";
    for (std::int64_t size : d.sizes) out += Field8(size);
    out += "\n";
    out += d.headerName + "\n" + d.logName + "\n" + d.multiRunName + "\n";
    for (const std::string& name : d.tableNames) out += name + "\n";
    return out;
}
