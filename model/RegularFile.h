#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

/// Opens path for reading ("r") only when it is a regular file: a device such as "/dev/zero"
/// would give text without end and a FIFO would block the opening for ever. Null otherwise;
/// the caller closes the file.
std::FILE* OpenRegularFileForReading(const std::string& path);

/// Reads the regular file at path whole into text, byte for byte; false (text then undefined)
/// when it is no regular file, cannot be opened or read, or holds more than maxBytes.
bool ReadWholeFile(const std::string& path, std::string& text,
                   std::uintmax_t maxBytes = UINTMAX_MAX);
