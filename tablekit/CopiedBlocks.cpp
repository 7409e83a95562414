#include "tablekit/CopiedBlocks.h"

#include <algorithm>

#include "tablekit/KeyAdder.h"
#include "tablekit/PackedKeySort.h"

namespace tablekit {
namespace {

// The packed values of the pieces [0, parts) of a row.
std::uint64_t packed(const std::uint64_t* row, const std::vector<Piece>& pieces,
                     std::size_t parts) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < parts; ++i)
        value |= row[static_cast<std::size_t>(pieces[i].column)] << pieces[i].shift;
    return value;
}

// The blocks a stored block's chain holds: up to the next stored block.
std::size_t chainEnd(const KeyBlocks& blocks, std::size_t n) {
    return n + 1 < blocks.stored.size() ? blocks.stored[n + 1] : blocks.Count();
}

// The blocks' column is the first part: each chain's first block sorted, the blocks after it
// added from its entries, each block's records a block further on.
BlockKeys addBlockByBlock(const KeyBlocks& blocks, const std::uint64_t* rows, std::size_t columns,
                          const std::vector<Piece>& pieces, KeyAdder& adder) {
    const std::size_t length = blocks.length;
    std::vector<PackedKey> keys(length);
    const std::vector<KeptShift> chain = {{length, 0}};
    for (std::size_t n = 0; n < blocks.stored.size(); ++n) {
        const std::size_t first = blocks.stored[n];
        for (std::size_t i = 0; i < length; ++i) {
            const std::size_t record = first * length + i;
            keys[i] = {packed(rows + record * columns, pieces, pieces.size()),
                       static_cast<std::uint32_t>(record + 1)};
        }
        std::sort(keys.begin(), keys.end(), keyBefore);
        if (!adder.KeepRun(keys.data(), length, pieces[0].width, pieces[0].shift) ||
            !adder.AddShiftedRun(blocks.values[first] << pieces[0].shift, chain))
            return BlockKeys::kOutOfOrder;
        if (!adder.AddShiftedBlocks(blocks.values.data() + first + 1,
                                    chainEnd(blocks, n) - first - 1, length))
            return BlockKeys::kOutOfOrder;
    }
    return BlockKeys::kAdded;
}

// The blocks' column is the last part: the keys of each line, told apart by the parts before
// it, come block by block. The first line's are added and kept; each line after it repeats
// them, its record numbers moved in each chain by its place there less the first line's.
BlockKeys addLineByLine(const KeyBlocks& blocks, const std::uint64_t* rows, std::size_t columns,
                        const std::vector<Piece>& pieces, KeyAdder& adder) {
    const std::size_t length = blocks.length;
    const std::size_t chains = blocks.stored.size();
    const std::size_t parts = pieces.size() - 1;
    std::vector<std::uint64_t> lines;  // the first chain's lines' leading parts, in order
    std::vector<std::uint32_t> places(chains * length);  // by chain, the place of each line
    std::vector<std::pair<std::uint64_t, std::uint32_t>> sorted(length);
    for (std::size_t n = 0; n < chains; ++n) {
        const std::uint64_t* block = rows + blocks.stored[n] * length * columns;
        for (std::size_t i = 0; i < length; ++i)
            sorted[i] = {packed(block + i * columns, pieces, parts), static_cast<std::uint32_t>(i)};
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t r = 0; r < length; ++r) {
            if (r > 0 && sorted[r].first == sorted[r - 1].first) return BlockKeys::kNotTaken;
            if (n == 0) lines.push_back(sorted[r].first);
            if (sorted[r].first != lines[r]) return BlockKeys::kNotTaken;
            places[n * length + r] = sorted[r].second;
        }
    }
    const std::size_t count = blocks.Count();
    std::vector<PackedKey> keys(count);
    std::vector<KeptShift> shifts(chains);
    for (std::size_t n = 0; n < chains; ++n) {
        shifts[n].end = chainEnd(blocks, n);
        for (std::size_t b = blocks.stored[n]; b < shifts[n].end; ++b)
            keys[b] = {lines[0] | blocks.values[b],
                       static_cast<std::uint32_t>(b * length + places[n * length] + 1)};
    }
    const int restBits = pieces[parts - 1].shift;
    if (!adder.KeepRun(keys.data(), count, pieces[parts].offset, restBits))
        return BlockKeys::kOutOfOrder;
    for (std::size_t r = 0; r < length; ++r) {
        for (std::size_t n = 0; n < chains; ++n)
            shifts[n].delta = static_cast<std::int64_t>(places[n * length + r]) -
                              static_cast<std::int64_t>(places[n * length]);
        if (!adder.AddShiftedRun(lines[r], shifts)) return BlockKeys::kOutOfOrder;
    }
    return BlockKeys::kAdded;
}

}  // namespace

bool KeyBlocks::Describe(const std::uint64_t* rows, std::size_t columns, std::size_t records,
                         const std::vector<CopiedBlock>& copied) {
    if (copied.empty()) return false;
    length = copied[0].length;
    column = copied[0].column;
    if (column < 0 || records % length != 0) return false;
    const std::size_t count = records / length;
    values.assign(count, kNullKeyValue);
    stored.clear();
    std::size_t next = 0;  // the copied block to come
    for (std::size_t b = 0; b < count; ++b) {
        const std::size_t first = b * length;
        if (next < copied.size() && copied[next].first == first) {
            const CopiedBlock& block = copied[next++];
            if (block.length != length || block.column != column) return false;
            values[b] = block.value;
        } else {
            if (next < copied.size() && copied[next].first < first + length) return false;
            const std::uint64_t* value = rows + first * columns + static_cast<std::size_t>(column);
            for (std::size_t i = 1; i < length; ++i)
                if (value[i * columns] != value[0]) return false;
            values[b] = value[0];
            stored.push_back(b);
        }
        if (values[b] == kNullKeyValue || (b > 0 && values[b] <= values[b - 1])) return false;
    }
    return next == copied.size();
}

BlockKeys addBlockKeys(const KeyBlocks& blocks, const std::uint64_t* rows, std::size_t columns,
                       const std::vector<Piece>& pieces, KeyAdder& adder) {
    std::size_t at = pieces.size();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].column != blocks.column) continue;
        if (at < pieces.size()) return BlockKeys::kNotTaken;
        at = i;
    }
    if (pieces.size() < 2 || (at != 0 && at != pieces.size() - 1)) return BlockKeys::kNotTaken;
    // A null part could leave a key's trailing blanks reaching into the part kept apart.
    for (std::size_t first : blocks.stored) {
        const std::uint64_t* row = rows + first * blocks.length * columns;
        for (std::size_t i = 0; i < blocks.length; ++i, row += columns)
            for (const Piece& piece : pieces)
                if (row[static_cast<std::size_t>(piece.column)] == kNullKeyValue)
                    return BlockKeys::kNotTaken;
    }
    return at == 0 ? addBlockByBlock(blocks, rows, columns, pieces, adder)
                   : addLineByLine(blocks, rows, columns, pieces, adder);
}

}  // namespace tablekit
