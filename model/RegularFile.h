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

/// As `ReadWholeFile`, but false also when path is a symbolic link (it is never followed).
bool ReadWholePlainFile(const std::string& path, std::string& text,
                        std::uintmax_t maxBytes = UINTMAX_MAX);

/// True when path is a regular file itself, not a link to one (links are not followed).
bool IsPlainFile(const std::string& path);
/// True when path is a directory itself, not a link to one.
bool IsPlainDirectory(const std::string& path);
/// True when anything stands at path, a dangling link included (links are not followed).
bool EntryExists(const std::string& path);
