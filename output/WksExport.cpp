/*
 * Writes a table as a worksheet of records, each a 16-bit opcode, a 16-bit body length and the
 * body, all little-endian. WriteWksPrologue puts the fixed sheet settings first, WriteWksLabel and
 * WriteWksNumber add one cell each, and WriteWksEof ends the sheet, so callers use them in that
 * order. BuildWksWorksheet drives them over a table's fields and records, and SaveWksFile builds
 * the whole byte string before handing it to SaveFileAtomically, so a failed build writes no file.
 */
#include "output/WksExport.h"

#include <cstdint>
#include <cstring>

#include "platform/AtomicFile.h"
#include "tablekit/TableKit.h"

namespace {

enum : std::uint16_t {
    kOpBof = 0x0000,
    kOpEof = 0x0001,
    kOpCalcMode = 0x0002,
    kOpCalcOrder = 0x0003,
    kOpSplit = 0x0004,
    kOpSync = 0x0005,
    kOpRange = 0x0006,
    kOpWindow1 = 0x0007,
    kOpNumber = 0x000E,
    kOpLabel = 0x000F,
    kOpTable = 0x0018,
    kOpPrintRange = 0x001A,
    kOpSortRange = 0x001B,
    kOpFillRange = 0x001C,
    kOpKeyRange = 0x001D,
    kOpHiddenRange = 0x0020,
    kOpKeyRange2 = 0x0023,
    kOpProtect = 0x0024,
    kOpFooter = 0x0025,
    kOpHeader = 0x0026,
    kOpSetup = 0x0027,
    kOpMargins = 0x0028,
    kOpLabelFormat = 0x0029,
    kOpTitles = 0x002A,
    kOpCalcCount = 0x002F,
    kOpUnformatted = 0x0030,
};

constexpr unsigned char kCellFormat = 0xFF;
// Label prefixes indexed by WksAlignment: centred '^', left '\'', right '"'.
constexpr char kPrefixes[] = {'^', '\'', '"'};
constexpr int kHeaderFooterSize = 242;
constexpr int kSetupSize = 40;
constexpr int kTitlesSize = 16;
constexpr int kTableCount = 6;

// Low byte first; only the low 16 bits of value are written.
void Put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// The length counts only the body, not the four header bytes; an empty body, as in the end record,
// gives a length of 0.
void Record(std::string& out, std::uint16_t opcode, std::string_view body) {
    Put16(out, opcode);
    Put16(out, static_cast<unsigned>(body.size()));
    out.append(body);
}

// Each value becomes one byte; only its low eight bits count.
std::string Bytes(std::initializer_list<unsigned> bytes) {
    std::string text;
    for (unsigned b : bytes) text.push_back(static_cast<char>(b));
    return text;
}

// FF FF 00 00 repeated: an empty range.
std::string EmptyRanges(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += Bytes({0xFF, 0xFF, 0x00, 0x00});
    return text;
}

// Every cell body starts with the format byte, then column and row as 16-bit values; column 2, row
// 5 gives FF 02 00 05 00.
std::string CellStart(int column, int row) {
    std::string body(1, static_cast<char>(kCellFormat));
    Put16(body, static_cast<unsigned>(column));
    Put16(body, static_cast<unsigned>(row));
    return body;
}

}  // namespace

// Fixed sheet settings, written once before any cell; the header, footer, setup and titles records
// carry zero-filled bodies of fixed size.
void WriteWksPrologue(std::string& out) {
    Record(out, kOpBof, Bytes({0x04, 0x04}));
    Record(out, kOpRange, Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    Record(out, kOpCalcCount, Bytes({0}));
    Record(out, kOpCalcMode, Bytes({0}));
    Record(out, kOpCalcOrder, Bytes({0}));
    Record(out, kOpSplit, Bytes({0}));
    Record(out, kOpSync, Bytes({1}));
    Record(out, kOpWindow1, Bytes({0x00, 0x00, 0x00, 0x00, 0x71, 0x00, 0x09, 0x00, 0x08, 0x00, 0x14,
                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0x00, 0x00, 0x04, 0x00, 0x04, 0x00, 0x48, 0x00, 0x00}));
    Record(out, kOpTable, Bytes({0x01}) + EmptyRanges(kTableCount));
    Record(out, kOpTable, Bytes({0x02}) + EmptyRanges(kTableCount));
    Record(out, kOpPrintRange, EmptyRanges(2));
    Record(out, kOpUnformatted, Bytes({0}));
    Record(out, kOpFillRange, EmptyRanges(2));
    Record(out, kOpSortRange, EmptyRanges(2));
    Record(out, kOpKeyRange, EmptyRanges(2) + Bytes({0}));
    Record(out, kOpKeyRange2, EmptyRanges(2) + Bytes({0}));
    Record(out, kOpHiddenRange, EmptyRanges(4));
    Record(out, kOpProtect, Bytes({0}));
    Record(out, kOpFooter, std::string(kHeaderFooterSize, '\0'));
    Record(out, kOpHeader, std::string(kHeaderFooterSize, '\0'));
    Record(out, kOpSetup, std::string(kSetupSize, '\0'));
    Record(out, kOpMargins, Bytes({0x07, 0x00, 0x05, 0x00, 0x42, 0x00, 0x04, 0x00, 0x04, 0x00}));
    Record(out, kOpLabelFormat, Bytes({0x27}));
    // The title ranges are not in use; their filler bytes are written as zeros.
    Record(out, kOpTitles, std::string(kTitlesSize, '\0'));
}

void WriteWksLabel(std::string& out, int column, int row, std::string_view text, int alignment) {
    std::string body = CellStart(column, row);
    // An alignment outside kWksCentred to kWksRight falls back to index 1, the left prefix.
    body.push_back(kPrefixes[alignment >= kWksCentred && alignment <= kWksRight ? alignment : 1]);
    body.append(text);
    // The closing NUL is counted in the body length; "pH" gives a 9-byte body: 5 cell bytes, the
    // prefix, two letters and the NUL.
    body.push_back('\0');
    Record(out, kOpLabel, body);
}

void WriteWksNumber(std::string& out, int column, int row, double value) {
    std::string body = CellStart(column, row);
    std::uint64_t bits = 0;
    // memcpy gives the double's bit pattern, and the shifts write it lowest byte first whatever
    // the host's byte order: 1.0 (0x3FF0000000000000) becomes 00 00 00 00 00 00 F0 3F.
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) body.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    Record(out, kOpNumber, body);
}

void WriteWksEof(std::string& out) {
    Record(out, kOpEof, {});
}

bool BuildWksWorksheet(DATA4* table, std::string& out, std::string* reason) {
    const int fields = d4numFields(table);
    const long records = d4recCount(table);
    // Checked before out is touched, so a refused table leaves out as it was; fewer than 65536
    // records leave row 0 free for the names.
    if (fields > kWksMaxColumns || records >= kWksMaxRows) {
        if (reason != nullptr)
            *reason = "a worksheet holds at most 256 columns and 65535 rows of data";
        return false;
    }
    // out is rebuilt from empty, so anything it held before is dropped.
    out.clear();
    WriteWksPrologue(out);
    for (int i = 0; i < fields; ++i)
        WriteWksLabel(out, i, 0, f4name(d4fieldJ(table, static_cast<short>(i + 1))), kWksCentred);
    for (long r = 1; r <= records; ++r) {
        // A record that cannot be made current ends the build with out half-written; SaveWksFile
        // then writes no file.
        if (d4go(table, r) != r4success) {
            if (reason != nullptr) *reason = "record " + std::to_string(r) + " cannot be read";
            return false;
        }
        for (int i = 0; i < fields; ++i) {
            // d4fieldInfo is indexed from 0 and d4fieldJ from 1, so both name the same field.
            FIELD4INFO& info = d4fieldInfo(table)[i];
            FIELD4* field = d4fieldJ(table, static_cast<short>(i + 1));
            if (f4null(field)) continue;
            // Fits an int, since records is below kWksMaxRows.
            const int row = static_cast<int>(r);
            switch (info.type) {
                case 'N':
                case 'F':
                case 'B':
                case 'I':
                    WriteWksNumber(out, i, row, f4double(field));
                    break;
                default:
                    // Texts, dates and logicals as their stored text.
                    WriteWksLabel(out, i, row, f4str(field), kWksLeft);
                    break;
            }
        }
    }
    WriteWksEof(out);
    return true;
}

int SaveWksFile(DATA4* table, const std::string& path, std::string* reason) {
    std::string bytes;
    if (!BuildWksWorksheet(table, bytes, reason)) return -1;
    const platform::SaveOutcome outcome = platform::SaveFileAtomically(path, bytes);
    // The atomic save's reason replaces any the build left; on failure the file at path is
    // untouched.
    if (!outcome) {
        if (reason != nullptr) *reason = outcome.reason;
        return -1;
    }
    return 0;
}
