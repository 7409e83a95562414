#pragma once

#include <cstddef>
#include <string>

namespace tablekit {

/// Writes an index file whole: its bytes into a temporary beside it, which then replaces it, so
/// that a failed write leaves the index before it (or none) and no part of the new one. Returns
/// r4success, or e4create or e4write with the message naming the file and the system's reason.
int writeIndexFile(const std::string& path, const unsigned char* bytes, std::size_t size,
                   std::string& error);

}  // namespace tablekit
