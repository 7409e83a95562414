#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Reads the fields of one text line the way the C library's formatted input does ("%2d", "%lf",
/// "%s"): leading blanks are skipped, a width limits the characters taken. Every read returns false
/// when no field could be converted; numbers must be finite.
class LineScanner {
  public:
    /// Scans the given line (without its line end).
    explicit LineScanner(std::string_view line);

    /// Reads a decimal integer of at most width characters (0: no limit).
    bool ReadInt(int& value, int width = 0);
    /// Reads a real number of at most width characters (0: no limit).
    bool ReadDouble(double& value, int width = 0);
    /// Reads one blank-delimited word.
    bool ReadWord(std::string& word);
    /// Skips blanks, then takes exactly count characters; false when fewer remain.
    bool ReadFixed(std::string& text, int count);
    /// Skips blanks; true when nothing else is left on the line.
    bool AtEnd();
    /// The characters not read yet.
    std::string_view Rest() const;

  private:
    void SkipBlanks();

    std::string_view line_;
    std::size_t position_ = 0;
};

/// Removes a trailing carriage return and line feed.
std::string StripLineEnd(std::string line);

}  // namespace engine
