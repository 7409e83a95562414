#pragma once

#include <string>
#include <string_view>

#include "engine/CFile.h"

namespace engine {

/// The run log's line that begins the reason of a failed run.
inline constexpr const char* kErrorHeading = "Error: status ";

/// The run log of one engine call, kept in memory and written once at the end.
class RunLog {
  public:
    /// Starts the log with its banner and, as its second line, the title naming the data object.
    explicit RunLog(const std::string& baseName);
    /// Appends one line (without its line end).
    void Add(std::string_view line);
    /// Makes room for about this many more characters, so that the text is not copied as it grows.
    void Reserve(std::size_t characters) { text_.reserve(text_.size() + characters); }
    /// Writes the log to the file fileName of folder (replacing it); why when it cannot be
    /// written, and then nothing of it is left there.
    WriteResult WriteTo(const base::Folder& folder, const std::string& fileName) const;
    /// The log cut to its banner, its title and its lines from the error on: what still fits
    /// where the whole log did not.
    std::string Brief() const;
    /// The text so far.
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace engine
