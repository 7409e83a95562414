#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tablekit {

/// Builds a compound index file in memory from the keys of each tag in ascending order: the
/// leaves are filled one after the other, each entry packed as it comes, then the levels above
/// and the tag header; the tag directory comes last. The file is written through a temporary
/// file that replaces the index only when complete.
class CdxWriter {
  public:
    /// Makes room for `keys` keys of keyLength bytes in all (a hint, never a limit).
    void Reserve(std::size_t keys, int keyLength);
    /// Starts the tree of a tag (name at most 10 characters) whose record numbers are at most
    /// maxRecNo; a tag begun before must have ended.
    void BeginTag(const std::string& name, const std::string& expression, int keyLength,
                  std::uint32_t maxRecNo);
    /// Adds the next key (keyLength bytes) of the tag with its record number; false, with
    /// nothing added, when it stands before the key added last (or is equal to it with a record
    /// number not above).
    bool Add(const char* key, std::uint32_t recNo);
    /// Ends the tag: the levels above its leaves and its header.
    void EndTag();
    /// Writes the tag directory (by name) and the file; r4success, or e4create or e4write with
    /// a message naming the file.
    int Write(const std::string& path, std::string& error);

  private:
    struct NodeRef {
        std::uint32_t offset;
        std::uint32_t recNo;  ///< of its last entry
    };
    // The tree of one tag while its keys come.
    struct Tree {
        int keyLength = 0;
        int countBits = 0;  ///< bits of each of the two counts of a leaf entry
        int entryBytes = 0;
        int recBits = 0;
        std::uint32_t recMask = 0;
        std::uint32_t node = 0;  ///< the leaf being filled
        std::size_t count = 0;   ///< its entries
        std::size_t keyPos = 0;  ///< where its lowest stored key bytes begin
        std::uint64_t keys = 0;  ///< keys added to the tag
        std::uint32_t previousRec = 0;
        std::vector<char> previous;  ///< the key added last
        std::vector<NodeRef> level;  ///< the nodes of the level being built
        std::vector<char> lastKeys;  ///< the last key of each of them
    };

    void BeginTree(int keyLength, std::uint32_t maxRecNo);
    void StartLeaf();
    void FinishLeaf();
    std::uint32_t FinishTree(std::size_t headerOffset, const std::string& expression);
    void WriteInteriorLevel();
    void LinkLevel();
    std::uint32_t AllocateNode();

    std::vector<unsigned char> file_;
    Tree tree_;
    std::size_t header_ = 0;  ///< of the tag begun last
    std::string expression_;
    bool inTag_ = false;
    std::vector<std::pair<std::string, std::uint32_t>> directory_;  ///< names and header offsets
};

}  // namespace tablekit
