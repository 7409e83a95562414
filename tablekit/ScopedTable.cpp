/*
 * Wraps one kit table and its own CODE4 settings, so that the table is closed when the object goes
 * and, if it was created but not finished, removed. Release runs at the start of each Open and
 * Create and in the destructor. It sets data_ to null and, while created_ is set, deletes the
 * table and its .cdx file. Create sets created_, and Finish clears it only after any tags are
 * built and Close succeeds, so a failed write leaves the files for Release to remove. The
 * accessors give 0, null or an empty string when nothing is open or j is out of range.
 */
#include "tablekit/ScopedTable.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace tablekit {

namespace {

// Lengths that differ never match. Otherwise bytes are compared through toupper, cast to unsigned
// char since a negative char is outside toupper's domain. So "Name" matches "NAME" but not
// "NAMES".
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Errors go to an ignored error_code, so a table or index that is not there is no failure.
// replace_extension turns "out/t.dbf" into "out/t.cdx", the index beside the table.
void RemoveTableFiles(const std::string& path) {
    std::error_code ignored;
    std::filesystem::path table(path);
    std::filesystem::remove(table, ignored);
    std::filesystem::remove(std::filesystem::path(table).replace_extension(".cdx"), ignored);
}

}  // namespace

ScopedTable::ScopedTable() {
    // Its users tell the user of a failure themselves, with KitError.
    c4_.errOff = 1;
    code4init(&c4_);
}

ScopedTable::ScopedTable(const std::string& path) : ScopedTable() {
    Open(path);
}

ScopedTable::~ScopedTable() {
    Release();
}

// Clearing created_ here means the files are removed at most once, even though Release runs again
// in the destructor.
void ScopedTable::Release() {
    code4initUndo(&c4_);
    data_ = nullptr;
    if (created_) RemoveTableFiles(path_);
    created_ = false;
}

bool ScopedTable::Open(const std::string& path) {
    Release();
    path_ = path;
    // The error is reset so that KitError tells of this open only, not of an earlier failure.
    c4_.errorCode = 0;
    c4_.errorText.clear();
    // No path is no table: callers name a table they do not have this way.
    if (path.empty()) {
        c4_.errorText = "no table is named";
        return false;
    }
    data_ = d4open(&c4_, path.c_str());
    return data_ != nullptr;
}

// When the tag is missing, the code and message are set and the table Open opened is closed, so
// the object ends with nothing open and KitError names file and tag. A null tagName shows as an
// empty name.
bool ScopedTable::Open(const std::string& path, const char* tagName) {
    if (!Open(path)) return false;
    if (SelectTag(tagName)) return true;
    c4_.errorCode = e4tagInfo;
    c4_.errorText = "table \"" + path + "\" has no tag " + (tagName != nullptr ? tagName : "");
    Close();
    return false;
}

bool ScopedTable::Create(const std::string& path, const FIELD4INFO* fields) {
    Release();
    path_ = path;
    // Marked before the call: a create that fails half-way may have left a file.
    created_ = true;
    c4_.errorCode = 0;
    c4_.errorText.clear();
    data_ = d4create(&c4_, path.c_str(), fields, nullptr);
    return data_ != nullptr;
}

// Only a table made by Create and still open can be finished. When the tag build or Close fails,
// created_ stays set, so Release later removes the half-written files.
bool ScopedTable::Finish(const TAG4INFO* tags) {
    if (data_ == nullptr || !created_) return false;
    c4_.errorCode = 0;
    if (tags != nullptr && i4create(data_, nullptr, tags) == nullptr) return false;
    if (!Close()) return false;
    created_ = false;
    return true;
}

// data_ is cleared before d4close, so the handle is not used again even when the close fails. With
// nothing open, the result still carries any failure already in errorCode.
bool ScopedTable::Close() {
    if (data_ == nullptr) return c4_.errorCode == 0;
    DATA4* data = data_;
    data_ = nullptr;
    return d4close(data) == 0 && c4_.errorCode == 0;
}

int ScopedTable::FieldCount() const {
    return data_ != nullptr ? d4numFields(data_) : 0;
}

long ScopedTable::RecordCount() const {
    return data_ != nullptr ? d4recCount(data_) : 0;
}

// Field numbers run from 1 to FieldCount: with 3 fields, 0 and 4 give null. Every accessor below
// relies on this check.
FIELD4* ScopedTable::Field(int j) const {
    if (j < 1 || j > FieldCount()) return nullptr;
    return d4fieldJ(data_, static_cast<short>(j));
}

// The fields are scanned in order, so the first name that matches wins.
int ScopedTable::FieldNumber(std::string_view name) const {
    for (int j = 1; j <= FieldCount(); ++j) {
        if (SameIgnoringCase(f4name(Field(j)), name)) return j;
    }
    return 0;
}

std::string ScopedTable::FieldName(int j) const {
    FIELD4* field = Field(j);
    return field != nullptr ? f4name(field) : "";
}

bool ScopedTable::SelectTag(const char* name) {
    if (data_ == nullptr) return false;
    TAG4* tag = d4tag(data_, name);
    if (tag == nullptr) return false;
    d4tagSelect(data_, tag);
    return true;
}

bool ScopedTable::Go(long record) {
    return data_ != nullptr && record >= 1 && record <= RecordCount() &&
           d4go(data_, record) == r4success;
}

bool ScopedTable::Seek(const std::string& key) {
    return data_ != nullptr && d4seek(data_, key.c_str()) == r4success;
}

bool ScopedTable::SeekNext(const std::string& key) {
    return data_ != nullptr && d4seekNext(data_, key.c_str()) == r4success;
}

long ScopedTable::RecordNumber() const {
    return data_ != nullptr ? d4recNo(data_) : 0;
}

bool ScopedTable::IsNull(int j) const {
    FIELD4* field = Field(j);
    return field == nullptr || f4null(field) != 0;
}

// IsNull is also true for a field out of range, so Field(j) is non-null whenever f4double or
// f4long is reached.
double ScopedTable::Number(int j) const {
    return IsNull(j) ? 0 : f4double(Field(j));
}

long ScopedTable::Integer(int j) const {
    return IsNull(j) ? 0 : f4long(Field(j));
}

std::string ScopedTable::Text(int j) const {
    FIELD4* field = Field(j);
    if (field == nullptr) return "";
    // Only trailing blanks are cut: "AB  " gives "AB", while leading blanks stay.
    std::string text = f4str(field);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace tablekit
