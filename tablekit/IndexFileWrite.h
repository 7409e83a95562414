#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tablekit {

/// Writes an index file whole: its bytes into a temporary beside it, which then replaces it, so
/// that a failed write leaves the index before it (or none) and no part of the new one. The
/// temporary is made new (exclusive, never through a link) under a name nobody can claim first,
/// "<index name>.tmp<16 random hexadecimal digits>"; what stands at the index's name must be
/// missing or a regular file of one link, anything else is left and refused. Returns r4success, or
/// e4create or e4write with the message naming the file and the reason.
int writeIndexFile(const std::string& path, const unsigned char* bytes, std::size_t size,
                   std::string& error);

/// Called with the path a temporary of writeIndexFile is to have, just before it is made: for a
/// test to put there what another program could (null: none).
void setIndexTemporaryHook(std::function<void(const std::string& temporaryPath)> hook);

}  // namespace tablekit
