#pragma once

#include <cstdio>
#include <string>

/// Opens path for reading ("r") only when it is a regular file: a device such as "/dev/zero"
/// would give text without end and a FIFO would block the opening for ever. Null otherwise;
/// the caller closes the file.
std::FILE* OpenRegularFileForReading(const std::string& path);
