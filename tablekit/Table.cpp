#include "tablekit/Table.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "tablekit/CdxFile.h"
#include "tablekit/KitError.h"

namespace {

constexpr std::size_t kMaxTags = 47;
constexpr std::size_t kMaxTagName = 10;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

const char* keyOfTag(const void* index, std::uint32_t recNo) {
    return static_cast<const tablekit::TagIndex*>(index)->key(recNo);
}

}  // namespace

int DATA4::fail(int code, const std::string& message) {
    return tablekit::reportError(c4, code, message);
}

int DATA4::flush(bool keepLoaded) {
    if (!appending && (recNo < 1 || recNo > file->recordCount() ||
                       std::memcmp(record.data(), loaded.data(), record.size()) == 0))
        return r4success;
    const long target = appending ? file->recordCount() + 1 : recNo;
    std::string error;
    const int rc = file->writeRecord(target, record.data(), error);
    const bool wasAppending = appending;
    appending = false;
    if (rc != r4success) {
        if (wasAppending) recNo = 0;
        return fail(rc, error);
    }
    if (keepLoaded) loaded = record;
    if (tags.empty()) return r4success;
    std::vector<char> key;
    tablekit::KeyFieldCache cache;
    cache.next(fields.size());
    for (const auto& tag : tags) {
        key.resize(static_cast<std::size_t>(tag->index.keyLength()));
        tag->key.evaluate(record.data(), layout(), key.data(), &cache);
        if (wasAppending)
            tag->index.appendKey(key.data());
        else
            tag->index.setKey(target, key.data());
        indexDirty = true;
    }
    return r4success;
}

long DATA4::positionIn(TAG4* tag) {
    if (recNo < 1 || recNo > recordCount()) return -1;
    const auto& order = tag->index.order();
    if (tag == positionTag && position >= 0 && position < static_cast<long>(order.size()) &&
        order[static_cast<std::size_t>(position)] == static_cast<std::uint32_t>(recNo))
        return position;
    return tag->index.positionOf(recNo);
}

int DATA4::load(long n) {
    std::string error;
    const int rc = file->readRecord(n, record.data(), error);
    if (rc != r4success) {
        recNo = 0;
        record = blank;
        loaded = blank;
        return fail(rc, error);
    }
    loaded = record;
    recNo = n;
    return r4success;
}

int DATA4::writeAll() {
    int rc = flush();
    std::string error;
    int frc = file->flush(error);
    if (frc != r4success && rc == r4success) rc = fail(frc, error);
    if (indexDirty && !tags.empty()) {
        std::vector<tablekit::CdxTagView> views;
        for (const auto& tag : tags)
            views.push_back({tag->name, tag->expression, tag->index.keyLength(), &keyOfTag,
                             &tag->index, &tag->index.order()});
        frc = tablekit::writeCdx(indexPath, views, error);
        if (frc != r4success) {
            if (rc == r4success) rc = fail(frc, error);
        } else {
            indexDirty = false;
        }
    }
    return rc;
}

namespace tablekit {

int createTags(DATA4* data, const TAG4INFO* rows) {
    if (!data->tags.empty())
        return data->fail(e4tagInfo, "table \"" + data->file->path() + "\" already has an index");
    std::vector<std::unique_ptr<TAG4>> made;
    for (std::size_t i = 0; rows != nullptr && rows[i].name != nullptr; ++i) {
        const TAG4INFO& row = rows[i];
        const std::string name = upper(row.name);
        const std::string where = "tag \"" + name + "\" of \"" + data->file->path() + "\": ";
        if (name.empty() || name.size() > kMaxTagName)
            return data->fail(e4tagInfo, where + "a tag name has 1 to 10 characters");
        if (made.size() >= kMaxTags) return data->fail(e4tagInfo, where + "too many tags");
        for (const auto& other : made)
            if (other->name == name) return data->fail(e4tagInfo, where + "the name is used twice");
        if (row.filter != nullptr || row.unique != 0 || row.descending != 0)
            return data->fail(e4tagInfo,
                              where + "filters, unique and descending tags are not supported");
        auto tag = std::make_unique<TAG4>();
        tag->data = data;
        tag->name = name;
        tag->expression = row.expression != nullptr ? row.expression : "";
        std::string error;
        if (!tag->key.parse(tag->expression, data->layout(), error))
            return data->fail(e4expr, where + error);
        tag->index = TagIndex(tag->key.length());
        made.push_back(std::move(tag));
    }
    if (made.empty())
        return data->fail(e4tagInfo, "no tags given for \"" + data->file->path() + "\"");

    int rc = data->flush();
    if (rc != r4success) return rc;
    std::vector<char> copy(data->record.size());
    int longest = 0;
    for (const auto& tag : made) longest = std::max(longest, tag->index.keyLength());
    std::vector<char> key(static_cast<std::size_t>(longest));
    KeyFieldCache cache;
    for (long r = 1; r <= data->file->recordCount(); ++r) {
        const char* record = data->file->recordInMemory(r);
        if (record == nullptr) {
            std::string error;
            rc = data->file->readRecord(r, copy.data(), error);
            if (rc != r4success) return data->fail(rc, error);
            record = copy.data();
        }
        cache.next(data->fields.size());
        for (const auto& tag : made) {
            tag->key.evaluate(record, data->layout(), key.data(), &cache);
            tag->index.appendKey(key.data());
        }
    }
    data->tags = std::move(made);
    data->indexDirty = true;
    rc = data->writeAll();
    if (rc != r4success) {
        // The index never reached its file: the table goes on without one.
        data->tags.clear();
        data->indexDirty = false;
        return rc;
    }
    std::string error;
    rc = data->file->setProductionIndex(true, error);
    if (rc != r4success) return data->fail(rc, error);
    return r4success;
}

int openProductionIndex(DATA4* data) {
    std::vector<CdxTag> read;
    std::string error;
    int rc = readCdx(data->indexPath, data->file->recordCount(), read, error);
    if (rc != r4success) return data->fail(rc, error);
    for (CdxTag& t : read) {
        auto tag = std::make_unique<TAG4>();
        tag->data = data;
        tag->name = upper(t.name);
        tag->expression = t.expression;
        if (!tag->key.parse(t.expression, data->layout(), error) ||
            tag->key.length() != t.keyLength)
            return data->fail(e4index, "index \"" + data->indexPath +
                                           "\" does not fit its table: tag " + tag->name +
                                           (error.empty() ? "" : ": " + error));
        tag->index = std::move(t.index);
        data->tags.push_back(std::move(tag));
    }
    return r4success;
}

}  // namespace tablekit
