#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "base/FileCloser.h"
#include "widgets/ChunkedIntArray.h"

/// Most characters one line read of a text view takes (a read with a 250-byte buffer).
constexpr int kTextViewLineMax = 249;
/// Largest clipboard text a text view gives, in bytes.
constexpr int kTextViewClipboardLimit = 100000;

/// Results of `TextFileViewLines::BuildClipboardText`.
enum TextClipboardResult : int {
    kClipboardCopied = 0,
    kClipboardNoMemory = 1,
    kClipboardTooLarge = 2,
};

/// The file behind a text view: kept open for reading, its lines counted and their starts
/// indexed, so that any line is one seek and one read away. A line is what one read of at most
/// 249 characters returns, so a longer line of the file counts as several lines. A file that
/// cannot be opened has no lines.
class TextFileViewLines {
  public:
    /// Opens path for reading ("r"), counts and indexes its lines.
    explicit TextFileViewLines(const std::string& path);

    /// True when the file could be opened.
    bool IsOpen() const { return file_ != nullptr; }
    /// Number of lines.
    int LineCount() const { return lineCount_; }
    /// Characters of the longest line, its line end included.
    int LongestLine() const { return longestLine_; }
    /// Line k (0-based) as read, with its line end ("\n", a "\r" before it dropped); "" outside.
    std::string Line(int k) const;
    /// Line k without its line end.
    std::string LineText(int k) const;
    /// The text of line k as a view row shows it: the line end and what follows become blanks,
    /// padded to 249 characters; a row past the last line is all blanks.
    std::string Row(int k) const;

    /// Copies the viewed file to path through a temporary file beside it, so that saving over
    /// the viewed file (or a failed save) loses nothing; 0, or -1 when it cannot be written
    /// (why, in reason when given).
    int SaveCopy(const std::string& path, std::string* reason = nullptr) const;

    /// The clipboard text: each line (cut to 247 characters when it has 248 or more, line end
    /// removed) followed by "\r\n". kClipboardTooLarge when (lines + 1) x longest line exceeds
    /// 100000, kClipboardNoMemory when the text cannot be held.
    int BuildClipboardText(std::string& text) const;

  private:
    void CountLines();
    void IndexLines();

    FilePointer file_;
    int lineCount_ = 0;
    int longestLine_ = 0;
    ChunkedIntArray index_;
};

/// Receives one printed piece: its row on the page (from 0) and its text.
using TextPrintPiece = std::function<void(int row, const std::string& text)>;
/// Ends a page (last: the document's final page); false stops the printout.
using TextPrintPageEnd = std::function<bool(bool last)>;

/// Lays the lines out on pages of rowsPerPage rows: each line in pieces of at most pieceWidth
/// characters (an empty line still takes its row), a page ending when it is full or at a line
/// that starts with "~" (which is not printed). A page is never ended empty, except that the
/// document always has one page.
void LayOutTextPages(const TextFileViewLines& lines, int pieceWidth, int rowsPerPage,
                     const TextPrintPiece& piece, const TextPrintPageEnd& pageEnd);
