#pragma once

#include <cstdint>
#include <memory>
#include <vector>

/// Entries per chunk of a `ChunkedIntArray`.
constexpr std::uint32_t kChunkedIntArrayChunk = 16383;

/// An int array of any length held in chunks of 16383 entries, so that no single allocation
/// grows beyond one chunk; entry i lives in chunk i / 16383 at place i % 16383.
struct ChunkedIntArray {
    std::uint32_t n = 0;           ///< number of entries
    std::uint32_t chunkCount = 0;  ///< n / 16383 rounded up
    std::vector<std::unique_ptr<int[]>> chunks;
};

/// Makes the chunks for n zeroed entries (freeing any earlier ones); false when memory runs out,
/// leaving an empty array.
bool AllocChunkedIntArray(ChunkedIntArray& array, std::uint32_t n);

/// Frees every chunk; the array is then empty.
void FreeChunkedIntArray(ChunkedIntArray& array);

/// Entry i, or 0 when i >= n.
int GetChunkedInt(const ChunkedIntArray& array, std::uint32_t i);

/// Stores the value at entry i; an i >= n is ignored.
void SetChunkedInt(ChunkedIntArray& array, std::uint32_t i, int value);
