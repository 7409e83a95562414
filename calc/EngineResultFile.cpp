#include "calc/EngineResultFile.h"

#include <algorithm>
#include <cstring>

#include "calc/ResultNumberFields.h"
#include "tablekit/UnsetArray.h"

using namespace resultline;

namespace {

// A longer line is not a result line: it is caught, not split.
constexpr std::size_t kLongestLine = 255;
// Read in pieces of this size: a buffer that stays in the cache and is reused.
constexpr std::size_t kReadBytes = std::size_t{256} << 10;
// The C library reads a request straight into the buffer in whole pages, and a remainder
// through its own page-sized buffer at the cost of another read and a copy: requests are made
// in whole pages.
constexpr std::size_t kReadPage = 4096;
// Sorted order: type first, then the id (at most 8 digits).
constexpr std::int64_t kTypeWeight = 1000000000;

}  // namespace

bool EngineResultFile::OpenResultFile(const std::string& path, std::string& error) {
    path_ = path;
    file_.reset(std::fopen(path.c_str(), "rb"));
    if (!file_) {
        error = "The result file " + path + " cannot be opened.";
        return false;
    }
    dataOffset_ = 0;
    if (!RewindToData()) {
        error = "The result file " + path + " cannot be read.";
        return false;
    }
    std::string_view first;
    if (!NextLine(first)) {
        error = "The result file " + path + " is empty.";
        return false;
    }
    if (!ReadResultWhole(first, count_) || count_ < 1 || count_ > kMaxLinesPerObservation) {
        error = "The result file " + path + " does not start with a line count of 1 to " +
                std::to_string(kMaxLinesPerObservation) + ".";
        return false;
    }
    dataOffset_ = static_cast<long>(start_);
    lines_.assign(static_cast<std::size_t>(count_), EngineResultLine{});
    names_ = std::make_unique<char[]>(static_cast<std::size_t>(count_) * kResultNameLength);
    changed_.assign(static_cast<std::size_t>(count_), kEveryFieldChanged);
    reads_.assign(static_cast<std::size_t>(count_), LineRead{});
    order_.clear();
    return RewindToData();
}

bool EngineResultFile::RewindToData() {
    if (!file_ || std::fseek(file_.get(), dataOffset_, SEEK_SET) != 0) return false;
    start_ = end_ = 0;
    atEnd_ = false;
    ForgetBlockBefore();
    lineNumber_ = 1;
    expectedObservation_ = 1;
    return true;
}

// Keeps the bytes not yet taken and reads on until wanted bytes are there or the file ends (the
// lines taken are kept apart from the buffer: their names, and the copies in reads_). The
// buffer keeps room past them for a field's padding, which starts with a line end.
bool EngineResultFile::Refill(std::size_t wanted) {
    if (end_ - start_ >= wanted || atEnd_) return end_ > start_;
    const std::size_t needed = wanted + kReadBytes;
    if (end_ > start_) std::memmove(buffer_.get(), buffer_.get() + start_, end_ - start_);
    // Left unset: only bytes read from the file and the line end after them are looked at.
    tablekit::growUnset(buffer_, capacity_, end_ - start_, needed);
    end_ -= start_;
    start_ = 0;
    while (end_ - start_ < wanted && !atEnd_) {
        std::size_t room = capacity_ - end_ - kResultFieldPadding;
        if (room > kReadPage) room -= room % kReadPage;
        const std::size_t n = std::fread(buffer_.get() + end_, 1, room, file_.get());
        end_ += n;
        if (n == 0) atEnd_ = true;
    }
    buffer_[end_] = '\n';
    return end_ > start_;
}

bool EngineResultFile::NextLine(std::string_view& line) {
    if (end_ - start_ < kLongestLine + 2 && !Refill(kLongestLine + 2)) return false;
    const char* begin = buffer_.get() + start_;
    const std::size_t available = std::min(end_ - start_, kLongestLine + 1);
    const char* newline = static_cast<const char*>(std::memchr(begin, '\n', available));
    std::size_t length = newline != nullptr ? static_cast<std::size_t>(newline - begin) : available;
    start_ += newline != nullptr ? length + 1 : length;
    if (length > 0 && begin[length - 1] == '\r') --length;
    line = std::string_view(begin, length);
    return true;
}

// Every observation lists the lines of the first, once each, with the same types; only a solid
// may be precipitated in one observation and dissolved in another. False with the reason.
bool EngineResultFile::CheckAgainstFirst(const EngineResultLine& line, int index,
                                         std::string& why) {
    const std::int64_t key = ResultLineKey(line);
    const auto species = [&line] {
        std::string_view name = line.name;
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        return "species " + std::to_string(line.speciesId) + " " + std::string(name);
    };
    const std::size_t at = static_cast<std::size_t>(index);
    if (expectedObservation_ == 1) {
        if (at == 0) {
            firstPosition_.clear();
            firstKeys_.assign(static_cast<std::size_t>(count_), 0);
            firstTypes_.assign(static_cast<std::size_t>(count_), 0);
            seenIn_.assign(static_cast<std::size_t>(count_), 1);
        }
        if (!firstPosition_.emplace(key, index).second) {
            why = "it repeats the line of " + species() + " in observation 1";
            return false;
        }
        firstKeys_[at] = key;
        firstTypes_[at] = line.type;
        return true;
    }
    std::size_t position = at;
    if (firstKeys_[at] != key) {
        const auto found = firstPosition_.find(key);
        if (found == firstPosition_.end()) {
            why = species() + " of type " + std::to_string(line.type) +
                  " is not among the lines of observation 1";
            return false;
        }
        position = static_cast<std::size_t>(found->second);
    }
    if (seenIn_[position] == expectedObservation_) {
        why = "it repeats the line of " + species() + " in observation " +
              std::to_string(expectedObservation_);
        return false;
    }
    seenIn_[position] = expectedObservation_;
    const int firstType = firstTypes_[position];
    const auto solid = [](int type) { return type == 4 || type == 5; };
    if (line.type != firstType && !(solid(line.type) && solid(firstType))) {
        why = species() + " has type " + std::to_string(line.type) + " where observation 1 has " +
              std::to_string(firstType);
        return false;
    }
    return true;
}

// The keys are distinct (a line twice is refused), so any sort gives the one order; the order of
// the block before is kept when it still holds, as it does unless a solid changed its type.
bool EngineResultFile::SortBlock() {
    sortKeys_.resize(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i)
        sortKeys_[i] = lines_[i].type * kTypeWeight + lines_[i].speciesId;
    const auto before = [this](int a, int b) {
        return sortKeys_[static_cast<std::size_t>(a)] < sortKeys_[static_cast<std::size_t>(b)];
    };
    if (order_.size() == lines_.size() && std::is_sorted(order_.begin(), order_.end(), before))
        return false;
    order_.resize(lines_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    std::sort(order_.begin(), order_.end(), before);
    return true;
}

// The next block is read in full, each line alone: no copy of a line before it, nor anything
// found of one, is kept.
void EngineResultFile::ForgetBlockBefore() {
    havePrevious_ = false;
    std::fill(reads_.begin(), reads_.end(), LineRead{});
}

// A damaged block leaves no block before the next one to compare with.
EngineResultFile::Block EngineResultFile::Damaged() {
    ForgetBlockBefore();
    return Block::kDamaged;
}

// Takes the lines from first on, up to end, while each is as the engine writes the lines after
// the first block: 83 characters and a line end, the expected observation, and the species id,
// name and type (with the bytes between the fields) of the same line of the block before; each
// value whose text changed is read. Returns the line it stopped at, which is then read in full.
//
// A line taken here is one the full reading takes with the same values: each of its bytes is
// either that of the line before, which was taken, or of a field read here, which holds no line
// end; so its line end is the first after its start.
int EngineResultFile::TakeUsualLines(int first, int end, const char* expectedObservation) {
    constexpr std::size_t kStep = kResultLineLength + 1;
    constexpr int kIdentity = kSpeciesIdField.first;
    constexpr int kValues = kValueFields[0].first;
    // The lines whose line end would lie in the bytes read, up to end.
    const std::size_t whole = end_ > start_ ? (end_ - start_) / kStep : 0;
    const std::size_t lines = std::min(whole, static_cast<std::size_t>(end - first));
    unsigned changedInBlock = 0;
    std::size_t k = 0;
    for (; k < lines; ++k) {
        const std::size_t at = static_cast<std::size_t>(first) + k;
        const char* const text = buffer_.get() + start_ + k * kStep;
        LineRead& read = reads_[at];
        char* const previous = read.Line();
        if (std::memcmp(text, expectedObservation, kObservationField.end) != 0 ||
            std::memcmp(text + kIdentity, previous + kIdentity, kValues - kIdentity) != 0 ||
            text[kResultLineLength] != '\n')
            break;
        const unsigned fields = ReadChangedValues(text, previous, lines_[at].values, read);
        if (fields == kUnreadable) break;
        lines_[at].observation = expectedObservation_;
        if (fields != 0) std::memcpy(previous + kValues, text + kValues, kStep - kValues);
        changed_[at] = fields;
        changedInBlock |= fields;
    }
    changedInBlock_ |= changedInBlock;
    start_ += k * kStep;
    lineNumber_ += static_cast<long>(k);
    return first + static_cast<int>(k);
}

// The file ended, or cannot be read, before line index of the block.
EngineResultFile::Block EngineResultFile::LinesEnded(int index, std::string& error) {
    if (std::ferror(file_.get()) != 0) {
        error = "The result file " + path_ + " cannot be read.";
        return Damaged();
    }
    if (index == 0) {
        ForgetBlockBefore();
        return Block::kEnd;
    }
    error = "The result file " + path_ + " ends inside observation " +
            std::to_string(expectedObservation_) + ".";
    return Damaged();
}

// Line index read in full; checking tells whether the lines are checked against the first
// block, and becomes so at the first line whose id or type is not that of the block before.
EngineResultFile::Block EngineResultFile::ReadLineInFull(int index,
                                                         const ExpectedObservation& expected,
                                                         bool& checking, std::string& error) {
    std::string_view text;
    if (!NextLine(text)) return LinesEnded(index, error);
    ++lineNumber_;
    const auto at = static_cast<std::size_t>(index);
    EngineResultLine& parsed = lines_[at];
    LineRead& read = reads_[at];
    const std::string_view previous =
        havePrevious_ ? std::string_view(read.Line(), kResultLineLength) : std::string_view();
    changed_[at] = kEveryFieldChanged;
    changedInBlock_ = kEveryFieldChanged;
    const std::int64_t idBefore = parsed.speciesId;
    const int typeBefore = parsed.type;
    std::string why;
    if (!ParseLineAgainst(text, previous, expected, parsed, why)) return DamagedLine(why, error);
    // Its copy for the next block, with the line end a usual line has.
    read = LineRead{};
    std::memcpy(read.Line(), text.data(), kResultLineLength);
    read.Line()[kResultLineLength] = '\n';
    // The name is kept apart from the buffer: a line taken as usual has the same one.
    char* const name = names_.get() + at * kResultNameLength;
    std::memcpy(name, parsed.name.data(), kResultNameLength);
    parsed.name = std::string_view(name, kResultNameLength);
    if (parsed.observation != expectedObservation_) {
        error = "Line " + std::to_string(lineNumber_) + " of the result file " + path_ +
                " belongs to observation " + std::to_string(parsed.observation) +
                " where observation " + std::to_string(expectedObservation_) +
                " is expected: the line count does not fit the file.";
        return Damaged();
    }
    if (!checking && (parsed.speciesId != idBefore || parsed.type != typeBefore)) {
        // The lines before passed the check in the block before, unchanged.
        checking = true;
        for (int j = 0; j < index; ++j)
            if (!CheckAgainstFirst(lines_[static_cast<std::size_t>(j)], j, why))
                return DamagedLine(why, error);
    }
    if (checking && !CheckAgainstFirst(parsed, index, why)) return DamagedLine(why, error);
    return Block::kRead;
}

// The line last read is damaged, for that reason.
EngineResultFile::Block EngineResultFile::DamagedLine(const std::string& why, std::string& error) {
    error = "Line " + std::to_string(lineNumber_) + " of the result file " + path_ +
            " is damaged: " + why + ".";
    return Damaged();
}

EngineResultFile::Block EngineResultFile::ReadBlock(std::string& error) {
    // Each line is compared with its copy from the block before, and fields that did not
    // change are not read again; a block of usual lines is read in at once, longer lines as
    // they come.
    // The file's end, or a read that failed, is told at the block's first line.
    Refill(static_cast<std::size_t>(count_) * (kResultLineLength + 1) + 1);
    const ExpectedObservation expected = Expect(expectedObservation_);
    changedInBlock_ = 0;
    // While every line has the id and type of the same line of the block before, the block
    // holds the lines of the first as that one did, in the same sorted order: the check
    // against the first starts at the first line that differs, with the lines before it.
    bool checking = !havePrevious_;
    for (int i = 0; i < count_; ++i) {
        // Checked lines are taken one at a time.
        const int taken = havePrevious_ && expected.number > 0
                              ? TakeUsualLines(i, checking ? i + 1 : count_, expected.text)
                              : i;
        if (taken > i) {
            std::string why;
            if (checking && !CheckAgainstFirst(lines_[static_cast<std::size_t>(i)], i, why))
                return DamagedLine(why, error);
            i = taken - 1;
            continue;
        }
        const Block line = ReadLineInFull(i, expected, checking, error);
        if (line != Block::kRead) return line;
    }
    // Lines that moved in sorted order are not those at their places before: every field of
    // every line is named. (A first block, read in full, names them all already.)
    if (checking && SortBlock()) {
        std::fill(changed_.begin(), changed_.end(), kEveryFieldChanged);
        changedInBlock_ = kEveryFieldChanged;
    }
    ++expectedObservation_;
    havePrevious_ = true;
    return Block::kRead;
}
