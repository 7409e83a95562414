#pragma once

#include <functional>
#include <string>

#include "output/FieldList.h"
#include "widgets/PrinterSupport.h"

/// Largest clipboard text of a record view, as estimated by `RecordClipboardEstimate`.
constexpr long kRecordClipboardLimit = 100000;

/// Results of `BuildRecordClipboardText`, as the text window's.
enum RecordClipboardResult : int {
    kRecordsCopied = 0,
    kRecordsNoMemory = 1,
    kRecordsTooLarge = 2,
};

/// 12 x field count + 18: the width the views scroll over and the printout is sized by.
int NominalLineLength(const FieldList& list);

/// The text of field i (0-based) of the current record: a C field's stored text blank-padded to
/// its length; an empty text for a null; an N field with its stored decimals (a `SpeciesID` as
/// an unsigned number); a B field to 3 significant digits; other types empty.
std::string FieldText(const FieldList& list, int i);

/// "| ", then each field's text (C left-aligned, the rest right-aligned, in its length counted
/// in characters; a longer text widens the column) and " |".
std::string FormatRecordLine(const FieldList& list);
/// As the record line, but starting with two blanks and each field ending " ,".
std::string FormatRecordCsv(const FieldList& list);
/// "| ", then each field name centred in length + 1 characters (cut when longer), then "|".
std::string FormatTitleLine(const FieldList& list);

/// The text export: the title line, then every record's line in record-number order, each
/// ended by "\n", written through a temporary file renamed over path. 0, or -1 with the reason.
int SaveRecordsAsText(const FieldList& list, const std::string& path,
                      std::string* reason = nullptr);

/// (records + 4) x the nominal line length: the clipboard refuses above the limit.
long RecordClipboardEstimate(const FieldList& list);
/// The clipboard text: the title line with its first "|" blanked and the others turned into ",",
/// then every record's clipboard line, each ended by "\r\n". kRecordsTooLarge when the estimate
/// passes the limit, kRecordsNoMemory when the text cannot be held.
int BuildRecordClipboardText(const FieldList& list, std::string& text);

/// Lays count lines (line(k) gives line k) out on pages of rowsPerPage rows, each in pieces of at
/// most pieceWidth characters on consecutive rows; a page is ended only when it is full or at the
/// end, so no page is empty (the document always has one page).
void LayOutRecordPages(long count, const std::function<std::string(long)>& line, int pieceWidth,
                       int rowsPerPage, const PrintRow& piece, const PrintPageEnd& pageEnd);

/// The two header lines of a printout of a data object's table: the second line of the object's
/// run log (empty when it cannot be read) and "TAVRIX+ (4.5) Datafile for <object file name>".
void RecordPrintHeader(const std::string& objectPath, std::string& line0, std::string& line1);
