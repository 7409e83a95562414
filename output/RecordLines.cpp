#include "output/RecordLines.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <string_view>

#include "base/Utf8Text.h"
#include "model/DataObject.h"
#include "model/FormatNumber.h"
#include "model/RunConfiguration.h"
#include "platform/AtomicFile.h"

namespace {

constexpr int kNominalPerField = 12;
constexpr int kNominalExtra = 18;
constexpr int kClipboardExtraLines = 4;
constexpr int kRealDigits = 3;
constexpr const char* kSpeciesIdField = "SpeciesID";
constexpr const char* kDatafileLine = "TAVRIX+ (4.5) Datafile for ";

std::string NumberText(const FieldList& list, int i, FIELD4* field) {
    const std::size_t k = static_cast<std::size_t>(i);
    const double value = f4double(field);
    char text[400];
    if (list.decimals[k] > 0) {
        std::snprintf(text, sizeof text, "%.*f", list.decimals[k], value);
    } else if (list.names[k] == kSpeciesIdField) {
        std::snprintf(text, sizeof text, "%u",
                      static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(value))));
    } else {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(std::trunc(value)));
    }
    return text;
}

std::string Line(const FieldList& list, const char* start, const char* end) {
    std::string line = start;
    for (int i = 0; i < list.fieldCount; ++i) {
        // A field's length counts bytes, a column on the screen characters: a C field's text,
        // blank-padded to its bytes, is padded further by the bytes its letters beyond ASCII take.
        const std::size_t length = static_cast<std::size_t>(list.lengths[i]);
        if (list.types[static_cast<std::size_t>(i)] == "C")
            line += base::LeftAligned(FieldText(list, i), length);
        else
            line += base::RightAligned(FieldText(list, i), length);
        line += end;
    }
    return line;
}

}  // namespace

int NominalLineLength(const FieldList& list) {
    return kNominalPerField * list.fieldCount + kNominalExtra;
}

std::string FieldText(const FieldList& list, int i) {
    FIELD4* field = d4fieldJ(list.table, static_cast<short>(i + 1));
    const std::string& type = list.types[static_cast<std::size_t>(i)];
    if (type == "C") return f4str(field);
    if (f4null(field)) return std::string();
    if (type == "N") return NumberText(list, i, field);
    if (type == "B") return FormatNumber(f4double(field), kRealDigits, kFormatSignificantDigits);
    return std::string();
}

std::string FormatRecordLine(const FieldList& list) {
    return Line(list, "| ", " |");
}

std::string FormatRecordCsv(const FieldList& list) {
    return Line(list, "  ", " ,");
}

std::string FormatTitleLine(const FieldList& list) {
    std::string line = "| ";
    for (int i = 0; i < list.fieldCount; ++i) {
        const std::size_t cell = static_cast<std::size_t>(list.lengths[i]) + 1;
        const std::string& name = list.names[static_cast<std::size_t>(i)];
        const std::size_t characters = base::Utf8CharacterCount(name);
        if (characters >= cell) {
            line += base::CharacterSlice(name, 0, cell);
        } else {
            const std::size_t before = (cell - characters) / 2;
            line += std::string(before, ' ') + name + std::string(cell - characters - before, ' ');
        }
        line += "|";
    }
    return line;
}

int SaveRecordsAsText(const FieldList& list, const std::string& path, std::string* reason) {
    std::string text = FormatTitleLine(list) + "\n";
    const long records = d4recCount(list.table);
    for (long r = 1; r <= records; ++r) {
        if (d4go(list.table, r) != r4success) {
            if (reason != nullptr) *reason = "record " + std::to_string(r) + " cannot be read";
            return -1;
        }
        text += FormatRecordLine(list);
        text += "\n";
    }
    const platform::SaveOutcome outcome = platform::SaveFileAtomically(path, text);
    if (!outcome) {
        if (reason != nullptr) *reason = outcome.reason;
        return -1;
    }
    return 0;
}

long RecordClipboardEstimate(const FieldList& list) {
    return (d4recCount(list.table) + kClipboardExtraLines) * NominalLineLength(list);
}

int BuildRecordClipboardText(const FieldList& list, std::string& text) {
    text.clear();
    if (RecordClipboardEstimate(list) > kRecordClipboardLimit) return kRecordsTooLarge;
    try {
        std::string title = FormatTitleLine(list);
        bool first = true;
        for (char& c : title) {
            if (c != '|') continue;
            c = first ? ' ' : ',';
            first = false;
        }
        text = title + "\r\n";
        const long records = d4recCount(list.table);
        for (long r = 1; r <= records; ++r) {
            if (d4go(list.table, r) != r4success) break;
            text += FormatRecordCsv(list);
            text += "\r\n";
        }
    } catch (const std::bad_alloc&) {
        text.clear();
        return kRecordsNoMemory;
    }
    return kRecordsCopied;
}

void LayOutRecordPages(long count, const std::function<std::string(long)>& line, int pieceWidth,
                       int rowsPerPage, const PrintRow& piece, const PrintPageEnd& pageEnd) {
    if (pieceWidth < 1) pieceWidth = 1;
    if (rowsPerPage < 1) rowsPerPage = 1;
    const std::size_t width = static_cast<std::size_t>(pieceWidth);
    int row = 0;
    for (long k = 0; k < count; ++k) {
        const std::string text = line(k);
        std::string_view rest = text;
        do {
            // A page is ended only when there is a line for the next one.
            if (row == rowsPerPage) {
                if (!pageEnd(false)) return;
                row = 0;
            }
            piece(row++, base::TakeCharacters(rest, width));
        } while (!rest.empty());
    }
    pageEnd(true);
}

void RecordPrintHeader(const std::string& objectPath, std::string& line0, std::string& line1) {
    const std::string objectName = std::filesystem::path(objectPath).filename().string();
    line1 = kDatafileLine + objectName;
    line0 = DataObject::AtPath(objectPath).RunTitle();
}
