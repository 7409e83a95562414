#pragma once

// The table kit: dBASE tables of the Visual FoxPro kind (nullable fields kept
// in the hidden _NullFlags field) with compound .cdx indexes, reached through
// C-style calls on a settings structure (CODE4), table handles (DATA4), field
// handles (FIELD4) and tag handles (TAG4).
//
// Every call accepts a null handle: it reports e4parm through the error hook
// and returns a failure status (or null, 0, a zero value), never crashes.
// Field numbers are 1-based. Record numbers are 1-based; 0 means "no current
// record".

#include <memory>
#include <string>

struct DATA4;
struct FIELD4;
struct TAG4;
struct INDEX4;

/// Return codes of the movement and seek calls (non-negative) and error codes (negative).
enum : int {
    r4success = 0,  ///< done; for a seek: a key beginning with the text was made current
    r4after = 2,    ///< seek: no key begins with the text; the first key after it is current
    r4eof = 3,      ///< end of the table or tag order reached; no current record
    r4bof = 4,      ///< skipped before the first record; the first record is current
    r4entry = 5,    ///< d4go: no record of that number
    r4null = 190,   ///< FIELD4INFO::nulls value of a field that may hold null

    e4create = -10,    ///< a file could not be created
    e4open = -60,      ///< a file could not be opened
    e4read = -70,      ///< a file could not be read
    e4write = -80,     ///< a file could not be written
    e4data = -200,     ///< the table file is damaged or not a table of a known kind
    e4field = -210,    ///< a field description is invalid
    e4index = -310,    ///< the index file is damaged or does not fit its table
    e4tagInfo = -330,  ///< a tag description is invalid
    e4expr = -400,     ///< a key expression cannot be understood
    e4parm = -930,     ///< a null handle or an invalid argument was passed
};

/// Compatibility level of the Visual FoxPro table kind (nullable fields, .cdx indexes).
constexpr int kTableCompatibilityFox = 30;

/// One field description row; a row whose name is null ends a list.
struct FIELD4INFO {
    const char* name = nullptr;  ///< field name; at most 10 characters are stored
    short type = 0;              ///< type letter: 'C', 'N', 'F', 'B', 'I', 'L', 'D'
    unsigned short len = 0;    ///< width in bytes (B is always stored as 8, I as 4, L as 1, D as 8)
    unsigned short dec = 0;    ///< decimals (N, F, B)
    unsigned short nulls = 0;  ///< r4null (or any non-zero value): the field may hold null
};

/// One tag description row; a row whose name is null ends a list.
struct TAG4INFO {
    const char* name = nullptr;        ///< tag name, at most 10 characters
    const char* expression = nullptr;  ///< key: field names and str(field,len,dec) joined by '+'
    const char* filter = nullptr;      ///< must be null: filters are not supported
    short unique = 0;                  ///< must be 0
    unsigned short descending = 0;     ///< must be 0
};

namespace tablekit {
struct Code4Tables;
}

/// The settings structure: settings, the last error and the tables opened through it.
struct CODE4 {
    CODE4();
    ~CODE4();
    CODE4(const CODE4&) = delete;
    CODE4& operator=(const CODE4&) = delete;

    /// Table kind that d4create makes: 30, the only kind made.
    int compatibility = kTableCompatibilityFox;
    int accessMode = 0;  ///< 0: files shared; 1: exclusive (d4open/d4create take an exclusive lock)
    int errorCode = 0;   ///< code of the last error reported through this structure, 0 when none
    /// Non-zero: a failure of d4open, d4create or i4create is not passed to the user's sink (the
    /// caller tells the user itself); it is recorded and reaches the error hook all the same.
    int errOff = 0;
    std::string errorText;                          ///< message of the last error, naming the file
    std::unique_ptr<tablekit::Code4Tables> tables;  ///< kit-internal: the open tables
};

/// Receives every error the kit reports: the code (e4*) and a message naming the file.
using ERROR4HOOK = void (*)(void* context, int errorCode, const char* message);

/// Installs the process-wide error hook (null restores the default, which writes to stderr).
void error4setHook(ERROR4HOOK hook, void* context);

/// Receives the message of each failure of d4open, d4create and i4create through a settings
/// structure whose errOff is 0: the failures the user is to see (the application shows them).
using ERROR4SINK = void (*)(void* context, const char* message);

/// Installs the process-wide sink of the failures the user is to see (null: none; the error
/// hook still receives them).
void error4setUserSink(ERROR4SINK sink, void* context);

/// Initialises the structure (clears the last error); keeps compatibility, accessMode and errOff.
/// 0 on success.
int code4init(CODE4* c4);
/// Closes every table of the structure; returns 0, or the first failing close's code.
int code4initUndo(CODE4* c4);
/// Closes every table of the structure (writing pending changes); returns 0 or the first error
/// code.
int code4closeAll(CODE4* c4);

/// Opens an existing table (".dbf" is added when the name has no extension) and its production
/// index (<table>.cdx) when the header says it has one; null on failure (error reported). Neither
/// is opened through a link at its name (a link among the path's folders is followed), and only
/// a regular file is taken; a table with another name elsewhere (a hard link) is only read.
DATA4* d4open(CODE4* c4, const char* path);
/// Creates (replacing) a table from the field rows, and its production index when tags has a
/// first row with a name; any old production index of that name is removed. The table is made
/// new: only a regular file of one link is replaced, anything else at the name (a link, a
/// hard-linked file, a FIFO, a folder) is left and the create refused. Null on failure.
DATA4* d4create(CODE4* c4, const char* path, const FIELD4INFO* fields, const TAG4INFO* tags);
/// Creates the production index (name must be null: <table>.cdx) with up to 3 tags built over
/// the existing records. Null on failure (error reported).
INDEX4* i4create(DATA4* data, const char* name, const TAG4INFO* tags);
/// Writes a changed current record, the header and the index, and closes the table; 0 or error.
int d4close(DATA4* data);

/// The tag of that name (case ignored), null when there is none.
TAG4* d4tag(DATA4* data, const char* name);
/// Makes the tag the order of d4top, d4skip, d4seek, d4seekNext; null selects record order.
void d4tagSelect(DATA4* data, TAG4* tag);

/// Makes the first record (in the selected order) current: r4success, r4eof when empty.
int d4top(DATA4* data);
/// Moves n records on (or back, n < 0) in the selected order: r4success, r4eof, r4bof.
int d4skip(DATA4* data, long n);
/// Makes record n current (the selected tag follows it): r4success, r4entry when out of range.
int d4go(DATA4* data, long recNo);
/// Selected tag: makes current the first key at or after the text; r4success when that key
/// begins with the text, r4after when it does not, r4eof when no key is at or after it.
int d4seek(DATA4* data, const char* key);
/// As d4seek, but when the tag stands at the current record (reached through this tag, or made
/// current by d4go) and its key begins with the text, steps on to the next key in tag order
/// instead: r4success when that key begins with the text, else r4after or r4eof.
int d4seekNext(DATA4* data, const char* key);

/// Starts appending (memo entries are not supported and ignored); r4success.
int d4appendStart(DATA4* data, int useMemoEntries);
/// Appends a blank record and makes it current; assignments change it until the next append,
/// movement or close writes it. r4success or an error code.
int d4append(DATA4* data);
/// Blanks every field of the current record (C and N to blanks, binary types to 0, no nulls).
void d4blank(DATA4* data);

/// Number of user fields (the hidden _NullFlags field not counted); 0 for a null handle.
int d4numFields(DATA4* data);
/// Number of records; 0 for a null handle.
long d4recCount(DATA4* data);
/// Current record number, 0 when none, d4recCount + 1 at the end.
long d4recNo(DATA4* data);
/// The current record buffer (deletion flag byte first, then the fields as stored; d4recWidth
/// bytes). Writing into it changes the current record. Null for a null handle.
char* d4record(DATA4* data);
/// Record width in bytes including the deletion flag and _NullFlags; 0 for a null handle.
unsigned long d4recWidth(DATA4* data);
/// Field handle of 1-based field j; null (error reported) when out of range.
FIELD4* d4fieldJ(DATA4* data, short j);
/// The table's field descriptions ending with an all-zero row; owned by the table, valid until
/// it closes. Null for a null handle.
FIELD4INFO* d4fieldInfo(DATA4* data);

/// Field name as stored (at most 10 characters); "" for a null handle.
const char* f4name(FIELD4* field);
/// Value as a double (N, F, B, I; C parsed as a number); 0 when null or blank.
double f4double(FIELD4* field);
/// Value as an int (truncated toward zero).
int f4int(FIELD4* field);
/// Value as a long (truncated toward zero).
long f4long(FIELD4* field);
/// Field text, zero-terminated: C full width blank-padded, N/F as stored, B/I/L/D formatted.
/// Valid until the next call on the field.
char* f4str(FIELD4* field);
/// Copies at most n - 1 characters of f4str and a terminator into dst; returns the count copied.
unsigned f4ncpy(FIELD4* field, char* dst, unsigned n);
/// Sets the field from text (C: cut or blank-padded; N/F: right-aligned; B/I: parsed); clears null.
void f4assign(FIELD4* field, const char* text);
/// Sets a numeric field ("*" filled when N does not fit its width); clears null.
void f4assignDouble(FIELD4* field, double value);
/// Sets a numeric field from an int; clears null.
void f4assignInt(FIELD4* field, int value);
/// Sets a numeric field from a long; clears null.
void f4assignLong(FIELD4* field, long value);
/// Sets the field null (error e4parm when the field cannot hold null).
void f4assignNull(FIELD4* field);
/// Non-zero when the field holds null.
int f4null(FIELD4* field);
