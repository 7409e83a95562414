#pragma once

#include <array>
#include <vector>

#include "tablekit/TableKit.h"

/// Rows of the field list handed to the table kit on creation (a null name ends the list).
constexpr int kDbfFieldListRows = 240;
/// Rows of the tag list handed to the table kit on creation (a null name ends the list).
constexpr int kDbfTagListRows = 4;
/// Bytes of a field-name buffer (24 characters and the terminator).
constexpr int kDbfFieldNameBytes = 25;
/// Bytes of a field-type buffer (4 characters and the terminator).
constexpr int kDbfFieldTypeBytes = 5;

/// The field descriptions of the table being created, filled between AllocateFieldList and Create.
extern FIELD4INFO gDbfFieldList[kDbfFieldListRows];
/// The tag descriptions of the table being created (at most 3 named rows).
extern TAG4INFO gDbfTagList[kDbfTagListRows];

/// The text DbfTable shows when the table kit cannot be initialised.
extern const char* const kDbfEngineInitMessage;

/// One table of the table kit: its own settings structure, its file name, and field access of
/// the current record by 1-based field number. Record movement is done on `table` directly.
class DbfTable {
  public:
    /// Initialises the kit, stores name and kind; kind 0 opens the table from the Application Path.
    DbfTable(const char* name, int kind);
    /// Closes the table when open, then releases the settings structure.
    virtual ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    /// code4init (the message is shown without caption, through platform::ReportMessage, when it
    /// fails), then compatibility level 30 in every case. The kit's own failures to open or create
    /// reach the user through its user sink.
    void InitEngine();
    /// code4initUndo on the settings structure.
    void ReleaseEngine();
    /// Opens the stored file name from the Application Path (non-zero) or the Output Path (0);
    /// a missing file or a failing open leaves the open flag at 0.
    void Open(int fromApplicationPath);
    /// Makes n zeroed name and type buffers and resets gDbfFieldList and gDbfTagList.
    void AllocateFieldList(int n);
    /// Row i (0-based) gets at most 24 characters of text as its name.
    void SetFieldName(int i, const char* text);
    /// Row i gets the first character of text as its type (at most 4 characters kept).
    void SetFieldType(int i, const char* text);
    /// Creates the table in the Output Path from gDbfFieldList, with the index of gDbfTagList when
    /// its row 0 has a name, and closes it again; the table handle is null afterwards.
    void Create();
    /// Frees the name and type buffers.
    void FreeFieldList();
    /// The smaller of n and the field count (unsigned comparison).
    int ClampFieldNumber(int n) const;
    /// Sets field n of the current record.
    void SetDouble(int n, double value);
    /// Sets field n of the current record.
    void SetLong(int n, long value);
    /// Sets field n of the current record.
    void SetInt(int n, int value);
    /// Sets field n of the current record from text.
    void SetString(int n, const char* text);
    /// Sets field n of the current record null.
    void SetNull(int n);
    /// Stores field n into value and returns 0; non-zero (value untouched) when the field is null.
    int GetDouble(int n, double* value);
    /// Copies at most length characters of field n into text (no terminator added when full)
    /// and returns 0; non-zero (text untouched) when the field is null.
    int GetString(int n, int length, char* text);
    /// Blanks every field of the current record.
    void BlankRecord();

    int status = 0;                  ///< result of the last code4init, code4initUndo or d4close
    CODE4 settings;                  ///< this object's settings structure
    char name[120] = {};             ///< file name as given (only its file name part is used)
    DATA4* table = nullptr;          ///< null while no table is open
    TAG4* tag = nullptr;             ///< the tag a reader selected
    FIELD4* currentField = nullptr;  ///< field of the last get or set
    int openFlag = 0;                ///< 1 after a successful Open
    int kind = 0;                    ///< 0: existing table of the Application Path
    int recordCount = 0;             ///< record count when opened
    int fieldCount = 0;              ///< fields to create, or fields of the opened table
    std::vector<std::array<char, kDbfFieldNameBytes>> fieldNames;  ///< made by AllocateFieldList
    std::vector<std::array<char, kDbfFieldTypeBytes>> fieldTypes;  ///< made by AllocateFieldList

  private:
    FIELD4* Field(int n);
};
