#include "model/DbfTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/RunConfiguration.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

FIELD4INFO gDbfFieldList[kDbfFieldListRows];
TAG4INFO gDbfTagList[kDbfTagListRows];

const char* const kDbfEngineInitMessage =
    "There is a problem in initializing the database engine within your system.  All database "
    "options will not work in TAVRIX+ until this is corrected.";

namespace {

constexpr unsigned short kNullableAttribute = r4null;
// The last row of gDbfFieldList must stay unnamed: the kit reads rows up to the first null name.
constexpr int kMaxDescribedFields = kDbfFieldListRows - 1;

// Only the file name and extension of a stored name count; a directory part (with either
// separator) is dropped.
std::string fileNamePart(const char* name) {
    const std::string text(name);
    const std::string::size_type cut = text.find_last_of("/\\");
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

// The name as it is spelt in the directory: the exact spelling when present, else the first
// spelling that differs only in case.
std::string findInDirectory(const std::string& directory, const std::string& file) {
    const std::vector<std::string> found = platform::FindFilesNamed(directory, file);
    if (found.empty()) return "";
    auto exact = std::find(found.begin(), found.end(), file);
    return exact != found.end() ? *exact : found.front();
}

}  // namespace

DbfTable::DbfTable(const char* tableName, int tableKind) {
    InitEngine();
    std::memset(name, 0, sizeof name);
    if (tableName != nullptr) std::strncpy(name, tableName, sizeof name - 1);
    kind = tableKind;
    openFlag = 0;
    fieldCount = 0;
    table = nullptr;
    if (kind == 0) Open(1);
}

DbfTable::~DbfTable() {
    if (openFlag == 1) {
        status = d4close(table);
        table = nullptr;
        openFlag = 0;
    }
    ReleaseEngine();
}

void DbfTable::InitEngine() {
    status = code4init(&settings);
    if (status != 0) platform::ReportMessage(kDbfEngineInitMessage);
    settings.compatibility = kTableCompatibilityFox;
}

void DbfTable::ReleaseEngine() {
    status = code4initUndo(&settings);
}

void DbfTable::Open(int fromApplicationPath) {
    const char* directory =
        fromApplicationPath ? gRunConfiguration.applicationPath : gRunConfiguration.outputPath;
    const std::string file = findInDirectory(directory, fileNamePart(name));
    if (file.empty()) {
        openFlag = 0;
        return;
    }
    if (table == nullptr) table = d4open(&settings, JoinDirectoryAndName(directory, file).c_str());
    // A file that exists but does not open (damaged, unreadable) leaves the object closed,
    // so that callers testing the open flag never reach the missing handle.
    if (table == nullptr) {
        openFlag = 0;
        return;
    }
    fieldCount = d4numFields(table);
    recordCount = static_cast<int>(d4recCount(table));
    openFlag = 1;
}

void DbfTable::AllocateFieldList(int n) {
    fieldCount = std::max(n, 0);
    fieldNames.assign(static_cast<std::size_t>(fieldCount), {});
    fieldTypes.assign(static_cast<std::size_t>(fieldCount), {});
    for (FIELD4INFO& row : gDbfFieldList) {
        row = FIELD4INFO();
        row.nulls = kNullableAttribute;
    }
    for (TAG4INFO& row : gDbfTagList) row = TAG4INFO();
}

void DbfTable::SetFieldName(int i, const char* text) {
    if (i < 0 || i >= static_cast<int>(fieldNames.size()) || i >= kMaxDescribedFields) return;
    char* buffer = fieldNames[static_cast<std::size_t>(i)].data();
    std::memset(buffer, 0, kDbfFieldNameBytes);
    if (text != nullptr) std::strncpy(buffer, text, kDbfFieldNameBytes - 1);
    gDbfFieldList[i].name = buffer;
}

void DbfTable::SetFieldType(int i, const char* text) {
    if (i < 0 || i >= static_cast<int>(fieldTypes.size()) || i >= kMaxDescribedFields) return;
    char* buffer = fieldTypes[static_cast<std::size_t>(i)].data();
    std::memset(buffer, 0, kDbfFieldTypeBytes);
    if (text != nullptr) std::strncpy(buffer, text, kDbfFieldTypeBytes - 1);
    gDbfFieldList[i].type = static_cast<short>(static_cast<unsigned char>(buffer[0]));
}

void DbfTable::Create() {
    const std::string path = JoinDirectoryAndName(gRunConfiguration.outputPath, fileNamePart(name));
    settings.accessMode = 1;
    table = d4create(&settings, path.c_str(), gDbfFieldList, nullptr);
    if (table != nullptr) {
        if (gDbfTagList[0].name != nullptr) i4create(table, nullptr, gDbfTagList);
        status = d4close(table);
    }
    table = nullptr;
    settings.accessMode = 0;
}

void DbfTable::FreeFieldList() {
    // The rows point into the buffers freed here; they must not be read afterwards.
    for (int i = 0; i < static_cast<int>(fieldNames.size()) && i < kDbfFieldListRows; ++i)
        if (gDbfFieldList[i].name == fieldNames[static_cast<std::size_t>(i)].data())
            gDbfFieldList[i].name = nullptr;
    fieldNames.clear();
    fieldTypes.clear();
}

int DbfTable::ClampFieldNumber(int n) const {
    return static_cast<unsigned>(n) < static_cast<unsigned>(fieldCount) ? n : fieldCount;
}

FIELD4* DbfTable::Field(int n) {
    currentField = d4fieldJ(table, static_cast<short>(n));
    return currentField;
}

void DbfTable::SetDouble(int n, double value) {
    f4assignDouble(Field(n), value);
}

void DbfTable::SetLong(int n, long value) {
    f4assignLong(Field(n), value);
}

void DbfTable::SetInt(int n, int value) {
    f4assignInt(Field(n), value);
}

void DbfTable::SetString(int n, const char* text) {
    f4assign(Field(n), text);
}

void DbfTable::SetNull(int n) {
    f4assignNull(Field(n));
}

int DbfTable::GetDouble(int n, double* value) {
    if (Field(n) == nullptr) return e4parm;
    const int null = f4null(currentField);
    if (null != 0) return null;
    if (value != nullptr) *value = f4double(currentField);
    return 0;
}

int DbfTable::GetString(int n, int length, char* text) {
    if (Field(n) == nullptr) return e4parm;
    const int null = f4null(currentField);
    if (null != 0) return null;
    if (text != nullptr && length > 0) {
        std::strncpy(text, f4str(currentField), static_cast<std::size_t>(length));
    }
    return 0;
}

void DbfTable::BlankRecord() {
    d4blank(table);
}
