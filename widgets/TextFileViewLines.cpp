#include "widgets/TextFileViewLines.h"

#include <cstring>
#include <limits>
#include <new>
#include <string_view>

#include "base/Utf8Text.h"
#include "platform/AtomicFile.h"

namespace {

constexpr int kReadBufferSize = kTextViewLineMax + 1;
constexpr std::size_t kClipboardLineCut = 248;
constexpr std::size_t kClipboardLineKept = 247;
constexpr std::size_t kCopyBufferSize = 500;

// One read as the view makes it: at most 249 characters, up to and including a newline.
std::string ReadOne(std::FILE* file, bool& gotSomething) {
    char buffer[kReadBufferSize];
    std::memset(buffer, 0, sizeof buffer);
    gotSomething = std::fgets(buffer, sizeof buffer, file) != nullptr;
    return gotSomething ? std::string(buffer) : std::string();
}

std::string WithoutLineEnd(std::string line) {
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

TextFileViewLines::TextFileViewLines(const std::string& path)
    : file_(std::fopen(path.c_str(), "r")) {
    if (!file_) return;
    CountLines();
    if (!AllocChunkedIntArray(index_, static_cast<std::uint32_t>(lineCount_))) {
        lineCount_ = 0;
        return;
    }
    IndexLines();
}

void TextFileViewLines::CountLines() {
    int count = 0;
    int longest = 0;
    bool got = true;
    while (got) {
        std::string line = ReadOne(file_.get(), got);
        if (!got) break;
        if (static_cast<int>(line.size()) > longest) longest = static_cast<int>(line.size());
        if (count == std::numeric_limits<int>::max()) break;
        ++count;
    }
    lineCount_ = count;
    longestLine_ = longest;
}

void TextFileViewLines::IndexLines() {
    std::clearerr(file_.get());
    std::rewind(file_.get());
    for (int i = 0; i < lineCount_; ++i) {
        long offset = std::ftell(file_.get());
        // Offsets are held as ints: a file beyond them shows only the lines that fit.
        if (offset < 0 || offset > std::numeric_limits<int>::max()) {
            lineCount_ = i;
            return;
        }
        SetChunkedInt(index_, static_cast<std::uint32_t>(i), static_cast<int>(offset));
        bool got = false;
        ReadOne(file_.get(), got);
        if (!got) {
            lineCount_ = i + 1;
            return;
        }
    }
}

std::string TextFileViewLines::Line(int k) const {
    if (!file_ || k < 0 || k >= lineCount_) return std::string();
    std::clearerr(file_.get());
    if (std::fseek(file_.get(), GetChunkedInt(index_, static_cast<std::uint32_t>(k)), SEEK_SET) !=
        0)
        return std::string();
    bool got = false;
    std::string line = ReadOne(file_.get(), got);
    if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n') {
        line.erase(line.size() - 2, 1);
    }
    return line;
}

std::string TextFileViewLines::LineText(int k) const {
    return WithoutLineEnd(Line(k));
}

std::string TextFileViewLines::Row(int k) const {
    return base::LeftAligned(LineText(k), kTextViewLineMax);
}

int TextFileViewLines::SaveCopy(const std::string& path, std::string* reason) const {
    std::string text;
    if (file_) {
        std::clearerr(file_.get());
        std::rewind(file_.get());
        char buffer[kCopyBufferSize];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_.get())) > 0) text.append(buffer, n);
        if (std::ferror(file_.get())) {
            if (reason != nullptr) *reason = "the viewed file cannot be read";
            return -1;
        }
    }
    const platform::SaveOutcome outcome = platform::SaveFileAtomically(path, text);
    if (!outcome && reason != nullptr) *reason = outcome.reason;
    return outcome ? 0 : -1;
}

int TextFileViewLines::BuildClipboardText(std::string& text) const {
    const long long size = (static_cast<long long>(lineCount_) + 1) * longestLine_;
    if (size > kTextViewClipboardLimit) return kClipboardTooLarge;
    try {
        text.clear();
        text.reserve(static_cast<std::size_t>(size) + 2 * static_cast<std::size_t>(lineCount_) + 1);
        for (int k = 0; k < lineCount_; ++k) {
            std::string line = Line(k);
            if (base::Utf8CharacterCount(line) >= kClipboardLineCut)
                line = base::CharacterSlice(line, 0, kClipboardLineKept);
            text += WithoutLineEnd(line);
            text += "\r\n";
        }
    } catch (const std::bad_alloc&) {
        text.clear();
        return kClipboardNoMemory;
    }
    return kClipboardCopied;
}

void LayOutTextPages(const TextFileViewLines& lines, int pieceWidth, int rowsPerPage,
                     const TextPrintPiece& piece, const TextPrintPageEnd& pageEnd) {
    if (pieceWidth < 1) pieceWidth = 1;
    if (rowsPerPage < 1) rowsPerPage = 1;
    int row = 0;
    int pagesEnded = 0;
    auto endPage = [&](bool last) {
        row = 0;
        ++pagesEnded;
        return pageEnd(last);
    };
    for (int k = 0; k < lines.LineCount(); ++k) {
        const std::string text = lines.LineText(k);
        if (!text.empty() && text[0] == '~') {
            if (row > 0 && !endPage(false)) return;
            continue;
        }
        // Pieces of characters, not bytes: a printed letter beyond ASCII is never cut in two.
        std::string_view rest = text;
        do {
            piece(row, base::TakeCharacters(rest, static_cast<std::size_t>(pieceWidth)));
            if (++row == rowsPerPage && !endPage(false)) return;
        } while (!rest.empty());
    }
    if (row > 0 || pagesEnded == 0) endPage(true);
}
