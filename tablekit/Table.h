#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tablekit/DbfFile.h"
#include "tablekit/KeyExpression.h"
#include "tablekit/TableKit.h"
#include "tablekit/TagIndex.h"

struct FIELD4 {
    DATA4* data = nullptr;
    int index = 0;                                  ///< 0-based
    const tablekit::FieldLayout* layout = nullptr;  ///< its place in the table's layout
    std::string text;                               ///< buffer of f4str
};

struct TAG4 {
    DATA4* data = nullptr;
    std::string name;  ///< upper case
    std::string expression;
    tablekit::KeyExpression key;
    tablekit::TagIndex index{1};
};

struct INDEX4 {
    DATA4* data = nullptr;
};

/// An open table: its file, current record, fields, tags and production index.
struct DATA4 {
    CODE4* c4 = nullptr;
    std::unique_ptr<tablekit::DbfFile> file;
    std::vector<std::unique_ptr<FIELD4>> fields;
    std::vector<FIELD4INFO> info;  ///< d4fieldInfo, ending with an all-zero row
    std::vector<char> record;      ///< current record buffer
    std::vector<char> blank;       ///< a blank record
    long recNo = 0;                ///< 0: none; recordCount() + 1: end
    std::vector<char> loaded;      ///< the current record as last read or written
    bool appending = false;        ///< the current record is new, not yet in the file
    std::vector<std::unique_ptr<TAG4>> tags;
    TAG4* selected = nullptr;
    TAG4* positionTag = nullptr;  ///< tag through which the current record was reached
    long position = -1;           ///< its place in that tag's order, a hint checked on use
    bool positionedByGo = false;  ///< d4go made the current record current: every tag is there
    bool indexDirty = false;
    std::string indexPath;
    std::unique_ptr<INDEX4> index;

    const tablekit::TableLayout& layout() const { return file->layout(); }
    /// Records including a pending appended one.
    long recordCount() const { return file->recordCount() + (appending ? 1 : 0); }
    /// Writes a changed or new current record and its keys; r4success or an error code.
    /// keepLoaded false leaves `loaded` behind, for a caller that replaces the record at once.
    int flush(bool keepLoaded = true);
    /// Makes record n current (n in 1..recordCount()); r4success or an error code.
    int load(long recNo);
    /// Writes pending records, the header and a changed index.
    int writeAll();
    /// Position of the current record in the tag's order, -1 when it has none.
    long positionIn(TAG4* tag);
    /// Reports an error through the table's structure.
    int fail(int code, const std::string& message);
};

namespace tablekit {

/// The tables opened through one CODE4.
struct Code4Tables {
    std::vector<std::unique_ptr<DATA4>> open;
};

/// Creates the tags of the rows on a table with records; r4success or an error code.
int createTags(DATA4* data, const TAG4INFO* tags);
/// Opens the production index named in data->indexPath; r4success or an error code.
int openProductionIndex(DATA4* data);

}  // namespace tablekit
