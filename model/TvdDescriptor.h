#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/csolver.h"

/// Extension of a data object's descriptor file, as the engine writes it.
inline constexpr const char* kDescriptorExtension = engine::kDescriptorExtension;
/// The descriptor format version the engine writes.
constexpr int kDescriptorVersion = 3;
/// The MultiRun name of an object without a MultiRun table.
inline constexpr const char* kNoMultiRunTable = "NULL";
/// The Output Manager's entry when a directory holds no object.
inline constexpr const char* kNoDescriptorPath = "None";
/// Longest header or log name a descriptor may hold.
constexpr std::size_t kMaxDescriptorNameLength = 254;

/// A data object's descriptor in memory: what the import wrote after the engine's start line.
/// Table i (0 <= i < n) is the species table, table n + i the variables table of component i.
struct TvdDescriptor {
    int observations = 0;                 ///< N, observations of the run
    int version = 0;                      ///< V, format version
    int kind = 0;                         ///< 0 single run, 1 titration, 2 two-way, 3 field data
    int componentCount = 0;               ///< n
    std::vector<int> componentIds;        ///< n ids, in table order
    std::vector<int> speciesCounts;       ///< T + 1: the leading word, then lines per observation
    std::vector<std::int64_t> sizes;      ///< T + 1: the total, then each table's size in bytes
    int tableCount = 0;                   ///< T (2n, or 0); 0 also marks a descriptor read as empty
    std::vector<std::string> tableNames;  ///< T bare file names
    std::string headerName;               ///< the engine's header file
    std::string logName;                  ///< the engine's run log
    std::string multiRunName = kNoMultiRunTable;  ///< the MultiRun table, or "NULL"
};

/// What reading a descriptor gave.
enum class TvdStatus {
    kRead,        ///< every field read and valid
    kNone,        ///< the path was "None": nothing to read
    kMissing,     ///< the file cannot be opened
    kIncomplete,  ///< the file holds no more than the engine's start
    kDamaged,     ///< a field is missing or out of range, or a name is not a bare file name
};

/// True for a name that stays in its directory: not empty, no "/" or "\", not "." or "..".
bool IsBareFileName(const std::string& name);

/// Reads the engine's start of a descriptor, its first line: the format version (1 to
/// kDescriptorVersion) and the observation count (0 to the engine's most), blank-separated and
/// nothing else; false with the reason for anything else.
bool ReadTvdStart(const std::string& firstLine, int& version, int& observations, std::string& why);

/// The base name of a descriptor's name: the name without its extension ("Lake Erie.TVD" gives
/// "Lake Erie"), which names the object's header, log and table prefix.
std::string DescriptorBaseName(const std::string& descriptorName);
/// True for a bare name with the descriptor's extension in any case, and no wildcard.
bool IsDescriptorName(const std::string& name);
/// True when name is of the form the object of descriptorName gives its files: the descriptor
/// itself, "<base>.hdr", "<base>.log", a result table of the base's prefix or its index file
/// (".cdx" in any case). False for any name when descriptorName is no descriptor's name.
bool IsFileOfObjectForm(const std::string& name, const std::string& descriptorName);

/// Reads and checks the descriptor at path into descriptor (the table count stays 0 unless
/// kRead); the reason for any other status goes to error when given. A descriptor whose header,
/// log or table names are not those its own file name gives (`IsFileOfObjectForm`) is damaged.
TvdStatus ReadTvdDescriptor(TvdDescriptor& descriptor, const std::string& path,
                            std::string* error = nullptr);

/// Reads and checks the bytes text of the descriptor named descriptorName (as ReadTvdDescriptor
/// does with a file's), for a caller that read them itself; the reason for any status but kRead
/// goes to error, naming the descriptor by shownPath.
TvdStatus ParseTvdDescriptor(TvdDescriptor& descriptor, const std::string& text,
                             const std::string& descriptorName, const std::string& shownPath,
                             std::string* error = nullptr);

/// Empties the descriptor; with bit 0 of flags also deletes it (it must come from new).
void ReleaseTvdDescriptor(TvdDescriptor* descriptor, int flags);

/// The descriptor's text: the start line "V N", the kind line (V > 1), then the tables line,
/// components, species counts, sizes, header, log, MultiRun and table names. Number fields take
/// 8 characters with a blank before each, so that long values never run together.
std::string FormatTvdDescriptor(const TvdDescriptor& descriptor);
