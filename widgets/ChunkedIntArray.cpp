#include "widgets/ChunkedIntArray.h"

#include <new>

bool AllocChunkedIntArray(ChunkedIntArray& array, std::uint32_t n) {
    FreeChunkedIntArray(array);
    std::uint32_t chunkCount = n / kChunkedIntArrayChunk + (n % kChunkedIntArrayChunk ? 1 : 0);
    std::vector<std::unique_ptr<int[]>> chunks;
    chunks.reserve(chunkCount);
    for (std::uint32_t c = 0; c < chunkCount; ++c) {
        std::uint32_t size = c + 1 < chunkCount ? kChunkedIntArrayChunk
                                                : n - kChunkedIntArrayChunk * (chunkCount - 1);
        std::unique_ptr<int[]> chunk(new (std::nothrow) int[size]());
        if (!chunk) return false;
        chunks.push_back(std::move(chunk));
    }
    array.chunks = std::move(chunks);
    array.n = n;
    array.chunkCount = chunkCount;
    return true;
}

void FreeChunkedIntArray(ChunkedIntArray& array) {
    array.chunks.clear();
    array.n = 0;
    array.chunkCount = 0;
}

int GetChunkedInt(const ChunkedIntArray& array, std::uint32_t i) {
    if (i >= array.n) return 0;
    return array.chunks[i / kChunkedIntArrayChunk][i % kChunkedIntArrayChunk];
}

void SetChunkedInt(ChunkedIntArray& array, std::uint32_t i, int value) {
    if (i >= array.n) return;
    array.chunks[i / kChunkedIntArrayChunk][i % kChunkedIntArrayChunk] = value;
}
