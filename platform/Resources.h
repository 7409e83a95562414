#pragma once

#include <string>

namespace platform {

/// Icon resource of the main frame's window class.
constexpr int kMainIconResource = 408;
/// String resources holding the file-dialog filters, each item ending with its separator "|".
constexpr int kProblemFileFilterResource = 13398;
constexpr int kTextFileFilterResource = 13399;
constexpr int kWorksheetFileFilterResource = 13401;

/// Text of a string-table entry; empty when there is no entry of that number.
std::string LoadResourceString(int id);

/// Sets an icon resource as the icon of every top-level window of the application;
/// false when there is no such icon or no GUI application.
bool SetApplicationIcon(int id);

/// True when the application's window icon is set (tests).
bool HasApplicationIcon();

}  // namespace platform
