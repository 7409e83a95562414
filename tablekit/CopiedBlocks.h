#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tablekit {

class KeyAdder;
struct Piece;

/// Records appended as copies of the block of records right before them, of which a single
/// column was set since (to one value in every record of the block) or none. Its records are
/// those of the first stored block of its chain (`from`), the column set in all.
struct CopiedBlock {
    std::size_t first;  ///< its first record, 0-based
    std::size_t length;
    int column;           ///< -1 when none was set
    std::uint64_t value;  ///< as the keys keep it
    std::size_t from;     ///< the first record of the stored block its records repeat
    bool rowsSet;         ///< its rows are written (else they are unset)
};

/// A table's records as blocks of one length, each stored or a copy of the block before with
/// only the blocks' column set: every block's keys are those of the last stored block at or
/// before it (its chain's first) but for that column and for their record numbers, moved by
/// the blocks between. Every block has one value in the column, not null, rising from block to
/// block (an observation's lines).
struct KeyBlocks {
    std::size_t length = 0;
    int column = -1;
    std::vector<std::uint64_t> values;  ///< by block: its value in the column
    std::vector<std::size_t> stored;    ///< the stored blocks, ascending; the first is block 0

    /// Describes the records (each a row of `columns` values) with their copied blocks, true
    /// when they are such blocks.
    bool Describe(const std::uint64_t* rows, std::size_t columns, std::size_t records,
                  const std::vector<CopiedBlock>& copied);
    std::size_t Count() const { return values.size(); }
};

/// How the keys of a tag were added from the blocks.
enum class BlockKeys {
    kNotTaken,  ///< they are not ordered as the blocks: nothing was added
    kAdded,
    kOutOfOrder,
};

/// Adds the keys of a tag (of those pieces) in order from the blocks, without a sort or a
/// compare per key, when the blocks' column is its first part (the blocks' keys follow each
/// other, each ordered as its chain's first) or its last (the keys of each line, the rest of
/// its key told apart from the other lines' in every stored block, follow each other block by
/// block) and no part of a stored block is null.
BlockKeys addBlockKeys(const KeyBlocks& blocks, const std::uint64_t* rows, std::size_t columns,
                       const std::vector<Piece>& pieces, KeyAdder& adder);

}  // namespace tablekit
