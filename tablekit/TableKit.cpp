/*
 * The C-style calls over tables: opening, creating and closing them, choosing a tag, moving,
 * seeking and appending. makeData builds a handle over an opened file. keep records it both in the
 * structure's open list, which owns it, and in a process-wide set of live addresses; closeTable
 * removes it from both. Each movement call first flushes the pending record. It then loads by
 * record number or goes through landOn, which maps a tag position to a record and records that tag
 * as positioned. positionTag and positionedByGo together tell d4seekNext whether the tag stands at
 * the current record. openTable, createTable and createIndex report their failures, and the public
 * wrappers then hand them to tellUser.
 */
#include "tablekit/TableKit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_set>

#include "tablekit/KitError.h"
#include "tablekit/OwnFiles.h"
#include "tablekit/Table.h"

using tablekit::reportError;

namespace {

// A null table has no settings structure, so the error goes to the hook with none; the call's name
// opens the message.
bool checkData(DATA4* data, const char* call) {
    if (data != nullptr) return true;
    reportError(nullptr, e4parm, std::string(call) + ": no table");
    return false;
}

// Puts the table past its last record: with 5 records recNo becomes 6, and both record and loaded
// become the blank record. It always returns r4eof, so callers can return it directly.
int toEnd(DATA4* data) {
    data->recNo = data->recordCount() + 1;
    data->record = data->blank;
    data->loaded = data->blank;
    return r4eof;
}

// Each FIELD4INFO row's name points into its layout field's string, so the rows stay valid only
// while the layout does; nulls is r4null exactly when the field has a null bit.
std::unique_ptr<DATA4> makeData(CODE4* c4, std::unique_ptr<tablekit::DbfFile> file) {
    auto data = std::make_unique<DATA4>();
    data->c4 = c4;
    data->file = std::move(file);
    const tablekit::TableLayout& layout = data->layout();
    data->blank = layout.blankRecord();
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
        const tablekit::FieldLayout& f = layout.fields[i];
        auto field = std::make_unique<FIELD4>();
        field->data = data.get();
        field->index = static_cast<int>(i);
        field->layout = &f;
        data->fields.push_back(std::move(field));
        FIELD4INFO row;
        row.name = f.name.c_str();
        row.type = f.type;
        row.len = static_cast<unsigned short>(f.length);
        row.dec = static_cast<unsigned short>(f.decimals);
        row.nulls = f.nullBit >= 0 ? r4null : 0;
        data->info.push_back(row);
    }
    // A default row has a null name, which ends the list d4fieldInfo hands out.
    data->info.push_back(FIELD4INFO());
    data->record = data->blank;
    data->loaded = data->blank;
    data->indexPath = tablekit::productionIndexPath(data->file->path(), true);
    return data;
}

// Every open table of the process, so that closing a handle twice (for instance after
// code4closeAll) is reported instead of touching freed memory.
std::unordered_set<const DATA4*>& liveTables() {
    // Keyed by address: d4close checks membership before it touches the handle.
    static std::unordered_set<const DATA4*> tables;
    return tables;
}

// The list's unique_ptr owns the handle; the set only records that the address is live.
DATA4* keep(CODE4* c4, std::unique_ptr<DATA4> data) {
    DATA4* raw = data.get();
    liveTables().insert(raw);
    c4->tables->open.push_back(std::move(data));
    return raw;
}

// Pending changes are written first, but the table is closed even when that fails; writeAll's code
// is what the caller gets.
int closeTable(DATA4* data) {
    const int rc = data->writeAll();
    auto& open = data->c4->tables->open;
    auto at = std::find_if(open.begin(), open.end(),
                           [data](const std::unique_ptr<DATA4>& d) { return d.get() == data; });
    // Erasing from the list frees the handle, so the set entry goes first; a handle the list does
    // not hold is still dropped from the set.
    liveTables().erase(data);
    if (at != open.end()) open.erase(at);
    return rc;
}

// Positions a tag's order entry: loads it and tells whether its key begins with the text.
int landOn(DATA4* data, TAG4* tag, long position, const char* text) {
    const auto& order = tag->index.order();
    // A position outside the order, such as -1 or one past the last key, ends at r4eof instead of
    // indexing out of range.
    if (position < 0 || position >= static_cast<long>(order.size())) return toEnd(data);
    const long recNo = order[static_cast<std::size_t>(position)];
    const int rc = data->load(recNo);
    if (rc != r4success) return rc;
    data->positionTag = tag;
    data->position = position;
    data->positionedByGo = false;
    if (text == nullptr) return r4success;
    // Only the first keyLength characters of the text are compared: with key length 4, text
    // "ABCDE" matches a key beginning "ABCD".
    const std::size_t n =
        std::min(std::strlen(text), static_cast<std::size_t>(tag->index.keyLength()));
    return std::memcmp(tag->index.key(recNo), text, n) == 0 ? r4success : r4after;
}

int seekFrom(DATA4* data, const char* text, bool onward, const char* call) {
    if (!checkData(data, call)) return e4parm;
    if (text == nullptr) return data->fail(e4parm, std::string(call) + ": no key text");
    if (data->selected == nullptr)
        return data->fail(
            e4parm, std::string(call) + ": no tag is selected in \"" + data->file->path() + "\"");
    // Any pending change to the record is flushed first; a negative code stops the seek.
    int rc = data->flush();
    if (rc < 0) return rc;
    TAG4* tag = data->selected;
    const int length = static_cast<int>(std::strlen(text));
    const std::size_t n = static_cast<std::size_t>(std::min(length, tag->index.keyLength()));
    // Onward only when the tag stands at the current record: reached through this tag or
    // made current by d4go; a record reached in record order leaves the tag unpositioned.
    const bool positioned = data->positionedByGo || data->positionTag == tag;
    // Steps on only when the current record's own key begins with the text. In every other case
    // the search starts again from the lower bound, as d4seek's does.
    if (onward && positioned && data->recNo >= 1 && data->recNo <= data->recordCount() &&
        std::memcmp(tag->index.key(data->recNo), text, n) == 0)
        return landOn(data, tag, data->positionIn(tag) + 1, text);
    // lowerBound gives the first key at or after the text; landOn then returns r4success, r4after
    // or, past the last key, r4eof.
    return landOn(data, tag, tag->index.lowerBound(text, length), text);
}

}  // namespace

CODE4::CODE4() : tables(std::make_unique<tablekit::Code4Tables>()) {}

CODE4::~CODE4() {
    // Every table is closed with its changes written; the result is discarded.
    code4closeAll(this);
}

int code4init(CODE4* c4) {
    if (c4 == nullptr) return reportError(nullptr, e4parm, "code4init: no settings structure");
    c4->errorCode = 0;
    c4->errorText.clear();
    // The list of open tables is made only when missing, so tables already open through this
    // structure stay.
    if (!c4->tables) c4->tables = std::make_unique<tablekit::Code4Tables>();
    return r4success;
}

int code4initUndo(CODE4* c4) {
    if (c4 == nullptr) return reportError(nullptr, e4parm, "code4initUndo: no settings structure");
    return code4closeAll(c4);
}

int code4closeAll(CODE4* c4) {
    if (c4 == nullptr) return reportError(nullptr, e4parm, "code4closeAll: no settings structure");
    int result = r4success;
    // closeTable erases each table from the list, so the loop ends. Only the first failing code is
    // kept, and the tables after a failure are still closed.
    while (c4->tables && !c4->tables->open.empty()) {
        const int rc = closeTable(c4->tables->open.back().get());
        if (rc != r4success && result == r4success) result = rc;
    }
    return result;
}

namespace {

// The three calls whose failures the user is to see; d4open, d4create and i4create below hand
// each failure on.
DATA4* openTable(CODE4* c4, const char* path) {
    if (c4 == nullptr || path == nullptr || *path == '\0') {
        reportError(c4, e4parm, "d4open: no settings structure or no file name");
        return nullptr;
    }
    std::unique_ptr<tablekit::DbfFile> file;
    std::string error;
    const int rc =
        tablekit::DbfFile::open(tablekit::tableFilePath(path), c4->accessMode == 1, file, error);
    if (rc != r4success) {
        reportError(c4, rc, error);
        return nullptr;
    }
    std::unique_ptr<DATA4> data = makeData(c4, std::move(file));
    // The table is not yet registered, so on an index failure the unique_ptr frees it without
    // touching either open list.
    if (data->file->hasProductionIndex() && tablekit::openProductionIndex(data.get()) != r4success)
        return nullptr;
    return keep(c4, std::move(data));
}

DATA4* createTable(CODE4* c4, const char* path, const FIELD4INFO* fields, const TAG4INFO* tags) {
    if (c4 == nullptr || path == nullptr || *path == '\0') {
        reportError(c4, e4parm, "d4create: no settings structure or no file name");
        return nullptr;
    }
    const std::string name = tablekit::tableFilePath(path);
    tablekit::TableLayout layout;
    std::string error;
    if (!tablekit::TableLayout::fromInfo(fields, layout, error)) {
        reportError(c4, e4field, "cannot create table \"" + name + "\": " + error);
        return nullptr;
    }
    std::unique_ptr<tablekit::DbfFile> file;
    const int rc = tablekit::DbfFile::create(name, layout, c4->accessMode == 1, file, error);
    if (rc != r4success) {
        reportError(c4, rc, error);
        return nullptr;
    }
    // A new table starts without an index: a leftover index of an older table of this name
    // would otherwise be taken for its own (anything but a file of its own is left there, and
    // an index is never written through it).
    for (const std::string& stale :
         {tablekit::productionIndexPath(name, true), tablekit::productionIndexPath(name, false)})
        tablekit::removeOwnFile(stale);
    std::unique_ptr<DATA4> data = makeData(c4, std::move(file));
    // makeData's index path is replaced by the other form of productionIndexPath for the new
    // table.
    data->indexPath = tablekit::productionIndexPath(name, false);
    DATA4* raw = keep(c4, std::move(data));
    // An index is made only when the first tag row has a name. When making the tags fails, the
    // table is closed, and so unregistered, before null is returned.
    if (tags != nullptr && tags[0].name != nullptr &&
        tablekit::createTags(raw, tags) != r4success) {
        closeTable(raw);
        return nullptr;
    }
    return raw;
}

INDEX4* createIndex(DATA4* data, const char* name, const TAG4INFO* tags) {
    if (!checkData(data, "i4create")) return nullptr;
    if (name != nullptr) {
        // Only a null name is accepted.
        data->fail(e4parm, "i4create: only the production index (no name) can be made");
        return nullptr;
    }
    if (tablekit::createTags(data, tags) != r4success) return nullptr;
    // The INDEX4 is made only after the tags exist, replacing any earlier one.
    data->index = std::make_unique<INDEX4>();
    data->index->data = data;
    return data->index.get();
}

}  // namespace

DATA4* d4open(CODE4* c4, const char* path) {
    DATA4* data = openTable(c4, path);
    if (data == nullptr) tablekit::tellUser(c4);
    return data;
}

DATA4* d4create(CODE4* c4, const char* path, const FIELD4INFO* fields, const TAG4INFO* tags) {
    DATA4* data = createTable(c4, path, fields, tags);
    if (data == nullptr) tablekit::tellUser(c4);
    return data;
}

INDEX4* i4create(DATA4* data, const char* name, const TAG4INFO* tags) {
    INDEX4* index = createIndex(data, name, tags);
    // With a null table there is no structure to tell, so only the hook saw the failure.
    if (index == nullptr && data != nullptr) tablekit::tellUser(data->c4);
    return index;
}

int d4close(DATA4* data) {
    if (!checkData(data, "d4close")) return e4parm;
    // A handle already closed, for instance by code4closeAll, is gone from the set, so its freed
    // memory is never read.
    if (liveTables().count(data) == 0)
        return reportError(nullptr, e4parm, "d4close: the table is not open");
    return closeTable(data);
}

TAG4* d4tag(DATA4* data, const char* name) {
    if (!checkData(data, "d4tag")) return nullptr;
    std::string wanted = name != nullptr ? name : "";
    // Trailing blanks are cut and the name is upper-cased, so "name  " finds "NAME". For a name of
    // only blanks, npos + 1 wraps to 0 and the name becomes empty.
    wanted.erase(wanted.find_last_not_of(' ') + 1);
    for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& tag : data->tags)
        if (tag->name == wanted) return tag.get();
    data->fail(e4tagInfo, "table \"" + data->file->path() + "\" has no tag \"" + wanted + "\"");
    return nullptr;
}

void d4tagSelect(DATA4* data, TAG4* tag) {
    if (!checkData(data, "d4tagSelect")) return;
    // A null tag is accepted and selects record order.
    if (tag != nullptr && tag->data != data) {
        data->fail(e4parm, "d4tagSelect: the tag belongs to another table");
        return;
    }
    data->selected = tag;
}

int d4top(DATA4* data) {
    if (!checkData(data, "d4top")) return e4parm;
    const int rc = data->flush();
    if (rc < 0) return rc;
    // An empty table goes to the end whichever order is selected.
    if (data->recordCount() == 0) return toEnd(data);
    if (data->selected != nullptr) return landOn(data, data->selected, 0, nullptr);
    // In record order no tag stands at the record, so both tag positions are cleared.
    data->positionTag = nullptr;
    data->positionedByGo = false;
    return data->load(1);
}

int d4skip(DATA4* data, long n) {
    if (!checkData(data, "d4skip")) return e4parm;
    int rc = data->flush();
    if (rc < 0) return rc;
    const long count = data->recordCount();
    TAG4* tag = data->selected;
    long position;
    // A current record's place is its tag position or recNo - 1. With no current record (recNo 0)
    // the place is -1, just before the first; at the end it is count.
    if (data->recNo >= 1 && data->recNo <= count)
        position = tag != nullptr ? data->positionIn(tag) : data->recNo - 1;
    else
        position = data->recNo == 0 ? -1 : count;
    const long target = position + n;
    // With 5 records, skipping 1 from position 4 gives target 5 and ends the table.
    if (target >= count) return toEnd(data);
    const bool before = target < 0;
    // Skipping before the start lands on the first record and returns r4bof; an empty table has no
    // first record, so it ends instead.
    if (before && count == 0) return toEnd(data);
    const long at = before ? 0 : target;
    if (tag == nullptr) {
        data->positionTag = nullptr;
        data->positionedByGo = false;
    }
    // load takes 1-based record numbers, hence at + 1.
    rc = tag != nullptr ? landOn(data, tag, at, nullptr) : data->load(at + 1);
    if (rc != r4success) return rc;
    return before ? r4bof : r4success;
}

int d4go(DATA4* data, long recNo) {
    if (!checkData(data, "d4go")) return e4parm;
    const int rc = data->flush();
    if (rc < 0) return rc;
    // An out-of-range number returns r4entry and leaves the current record as it was.
    if (recNo < 1 || recNo > data->recordCount()) return r4entry;
    const int loaded = data->load(recNo);
    // Set only when the load succeeds; it lets d4seekNext step on from this record under any tag.
    data->positionedByGo = loaded == r4success;
    return loaded;
}

int d4seek(DATA4* data, const char* key) {
    return seekFrom(data, key, false, "d4seek");
}

int d4seekNext(DATA4* data, const char* key) {
    return seekFrom(data, key, true, "d4seekNext");
}

// The memo argument is ignored; the call only flushes.
int d4appendStart(DATA4* data, int) {
    if (!checkData(data, "d4appendStart")) return e4parm;
    return data->flush();
}

int d4append(DATA4* data) {
    if (!checkData(data, "d4append")) return e4parm;
    // A read-only table is refused before anything is flushed.
    if (data->file->readOnly()) return data->fail(e4write, data->file->readOnlyError());
    const int rc = data->flush(false);
    if (rc < 0) return rc;
    data->record = data->blank;
    data->appending = true;
    // The new record takes the number one past the file's count: with 10 records, 11.
    data->recNo = data->file->recordCount() + 1;
    data->positionTag = nullptr;
    data->positionedByGo = false;
    return r4success;
}

void d4blank(DATA4* data) {
    if (!checkData(data, "d4blank")) return;
    if (data->recNo < 1 || data->recNo > data->recordCount()) return;
    // The deletion flag, byte 0, survives while every field is blanked; with no current record
    // nothing changes.
    const char deleted = data->record[0];
    data->record = data->blank;
    data->record[0] = deleted;
}

int d4numFields(DATA4* data) {
    if (!checkData(data, "d4numFields")) return 0;
    return static_cast<int>(data->fields.size());
}

long d4recCount(DATA4* data) {
    if (!checkData(data, "d4recCount")) return 0;
    return data->recordCount();
}

long d4recNo(DATA4* data) {
    if (!checkData(data, "d4recNo")) return 0;
    return data->recNo;
}

char* d4record(DATA4* data) {
    if (!checkData(data, "d4record")) return nullptr;
    return data->record.data();
}

unsigned long d4recWidth(DATA4* data) {
    if (!checkData(data, "d4recWidth")) return 0;
    // The width is the size of the current record buffer, deletion flag and _NullFlags included.
    return static_cast<unsigned long>(data->record.size());
}

FIELD4* d4fieldJ(DATA4* data, short j) {
    if (!checkData(data, "d4fieldJ")) return nullptr;
    // j is 1-based: 0, a negative j or one past the count is refused, with the table's path named.
    if (j < 1 || j > static_cast<int>(data->fields.size())) {
        data->fail(e4parm,
                   "table \"" + data->file->path() + "\" has no field " + std::to_string(j));
        return nullptr;
    }
    return data->fields[static_cast<std::size_t>(j - 1)].get();
}

FIELD4INFO* d4fieldInfo(DATA4* data) {
    if (!checkData(data, "d4fieldInfo")) return nullptr;
    return data->info.data();
}
