#pragma once

// For kit/ and platform/ sources only: where the system's text meets Qt's.
#include <QString>

#include <string>
#include <string_view>

namespace platform {

/// The system's text (UTF-8) as Qt's. A text that is not valid UTF-8 (one written by an older
/// program in Windows ANSI) is taken byte by byte as Latin-1, so that it shows as it was written.
QString ToQString(std::string_view text);

/// Qt's text as the system's: UTF-8, every character kept.
std::string FromQString(const QString& text);

}  // namespace platform
