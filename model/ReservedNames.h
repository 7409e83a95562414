#pragma once

#include <string>

/// True when a chosen file name is reserved for the system's own files: THERM.DBF, any name
/// with the extension TVD, HDR or LOG, or a DBF name whose third character is "^" (the scratch
/// tables). The test is made on an upper-case copy, so letter case does not matter.
bool IsReservedFileName(const std::string& path);

/// The refusal shown for a reserved name, filled with the upper-case path.
std::string ReservedFileNameMessage(const std::string& path);

/// Upper-case copy of a path (ASCII letters only).
std::string UpperCasePath(const std::string& path);
