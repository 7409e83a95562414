#pragma once

#include <string>
#include <string_view>

struct DATA4;

/// Label alignments of `WriteWksLabel`, with their prefix characters.
enum WksAlignment : int { kWksCentred = 0, kWksLeft = 1, kWksRight = 2 };

/// Bytes of the fixed worksheet prologue written before the first cell.
constexpr int kWksPrologueSize = 803;
/// Most columns and rows (the name row included) a worksheet addresses.
constexpr int kWksMaxColumns = 256;
constexpr long kWksMaxRows = 65536;

/// The worksheet records (release 1A form: opcode, body length, body, all little-endian),
/// each appended to out.
void WriteWksPrologue(std::string& out);
void WriteWksLabel(std::string& out, int column, int row, std::string_view text, int alignment);
void WriteWksNumber(std::string& out, int column, int row, double value);
void WriteWksEof(std::string& out);

/// The whole worksheet of a table: the prologue, the field names centred in row 0, then row r
/// for record r (a null field leaves its cell out; C, D and L fields as left-aligned labels,
/// the numeric types as numbers), and the end record. False, with the reason, when the table
/// has more columns or rows than a worksheet addresses.
bool BuildWksWorksheet(DATA4* table, std::string& out, std::string* reason = nullptr);

/// Writes the worksheet of table to path through a temporary file renamed over it, so that a
/// failure leaves a previous file whole: 0, or -1 with the reason.
int SaveWksFile(DATA4* table, const std::string& path, std::string* reason = nullptr);
