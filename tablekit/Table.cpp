/*
 * Keeps an open table's records and tag indexes in step and writes its production index. flush
 * writes the current record when it is a pending append or differs from its loaded copy, puts that
 * record's key into every tag and marks the index dirty. writeAll follows flush with the file's
 * own flush and, while the index is dirty, writeIndex, which feeds every tag's keys in order to a
 * CdxWriter. createTags builds new tags over all records and writes them at once, and
 * openProductionIndex reads an existing index, checking each tag's expression against the table's
 * fields.
 */
#include "tablekit/Table.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "tablekit/CdxFile.h"
#include "tablekit/CdxWriter.h"
#include "tablekit/KitError.h"
#include "tablekit/TagDescription.h"

namespace {

// Tag names read from an index are stored upper case, as TAG4::name expects.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The tags' keys in their orders, the tags in name order, into the production index.
int writeIndex(DATA4* data, std::string& error) {
    // The keys and the longest key are totalled over all tags first, so the writer reserves its
    // room once before any tag is added.
    std::vector<TAG4*> byName;
    std::size_t keys = 0;
    int longest = 0;
    for (const auto& tag : data->tags) {
        byName.push_back(tag.get());
        keys += static_cast<std::size_t>(tag->index.size());
        longest = std::max(longest, tag->index.keyLength());
    }
    // std::string comparison orders names by byte, so "AGE" comes before "NAME".
    std::sort(byName.begin(), byName.end(),
              [](const TAG4* a, const TAG4* b) { return a->name < b->name; });
    tablekit::CdxWriter writer;
    writer.Reserve(keys, longest);
    for (TAG4* tag : byName) {
        const std::vector<std::uint32_t>& order = tag->index.order();
        writer.BeginTag(tag->name, tag->expression, tag->index.keyLength(),
                        static_cast<std::uint32_t>(order.size()));
        // Keys go in each tag's order. When the writer refuses one, nothing is written and e4index
        // comes back with a message naming the tag and the table.
        for (std::uint32_t r : order)
            if (!writer.Add(tag->index.key(r), r)) {
                error = "the keys of tag " + tag->name + " of \"" + data->file->path() +
                        "\" are out of order";
                return e4index;
            }
        writer.EndTag();
    }
    return writer.Write(data->indexPath, error);
}

}  // namespace

int DATA4::fail(int code, const std::string& message) {
    return tablekit::reportError(c4, code, message);
}

int DATA4::flush(bool keepLoaded) {
    // Nothing is written when no record is pending append and the current one is either outside
    // the file (recNo 0 or the end) or equal byte for byte to what was last loaded.
    if (!appending && (recNo < 1 || recNo > file->recordCount() ||
                       std::memcmp(record.data(), loaded.data(), record.size()) == 0))
        return r4success;
    // A new record goes after the last: with 10 records in the file it is written as record 11.
    const long target = appending ? file->recordCount() + 1 : recNo;
    std::string error;
    const int rc = file->writeRecord(target, record.data(), error);
    const bool wasAppending = appending;
    // appending ends whatever the outcome. A failed append also sets recNo to 0, since the record
    // it named never reached the file.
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
        // An appended record's key is added at the end of the tag's index, while a rewritten
        // record's key replaces the one at its record number.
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
    // The stored position is reused only for the same tag, and only while the order still holds
    // recNo at that place; otherwise positionOf looks it up.
    if (tag == positionTag && position >= 0 && position < static_cast<long>(order.size()) &&
        order[static_cast<std::size_t>(position)] == static_cast<std::uint32_t>(recNo))
        return position;
    return tag->index.positionOf(recNo);
}

int DATA4::load(long n) {
    std::string error;
    const int rc = file->readRecord(n, record.data(), error);
    // A failed read leaves no current record and blank buffers, rather than a partly read record.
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
    // Only the first failure is reported and returned, and later codes are dropped. indexDirty
    // stays set after a failed index write, so the next writeAll tries it again.
    if (frc != r4success && rc == r4success) rc = fail(frc, error);
    if (indexDirty && !tags.empty()) {
        frc = writeIndex(this, error);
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
    std::vector<TagDescription> described;
    std::string why;
    int rc = describeTags(rows, data->layout(), data->file->path(), described, why);
    if (rc != r4success) return data->fail(rc, why);
    // The tags are built in a local vector and reach data->tags only once every key is made, so a
    // failure on the way leaves the table's tags as they were.
    std::vector<std::unique_ptr<TAG4>> made;
    for (TagDescription& d : described) {
        auto tag = std::make_unique<TAG4>();
        tag->data = data;
        tag->name = d.name;
        tag->expression = d.expression;
        tag->key = std::move(d.key);
        tag->index = TagIndex(tag->key.length());
        made.push_back(std::move(tag));
    }

    // A pending or changed current record is written first, so the records read below include it.
    rc = data->flush();
    if (rc != r4success) return rc;
    std::vector<char> copy(data->record.size());
    int longest = 0;
    for (const auto& tag : made) longest = std::max(longest, tag->index.keyLength());
    std::vector<char> key(static_cast<std::size_t>(longest));
    KeyFieldCache cache;
    for (long r = 1; r <= data->file->recordCount(); ++r) {
        // A record the file holds in memory is used in place; any other is read into copy.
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
    // The new tags were marked dirty, so writeAll writes the whole index file.
    rc = data->writeAll();
    if (rc != r4success) {
        // The index never reached its file: the table goes on without one.
        data->tags.clear();
        data->indexDirty = false;
        return rc;
    }
    std::string error;
    // The table is marked as having a production index only once that index file has been written.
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
        // Each tag's expression is parsed against the table's fields and must give the key length
        // stored in the index. Otherwise the index is taken as not fitting its table.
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
