/*
 * Copies records of the table library into new tables. ExtractColumns takes chosen fields of every
 * record in record order; ExtractComponentGroup takes whole records whose index key matches. Both
 * build the target through a ScopedTable, which keeps it only after Finish succeeds, and answer an
 * ExtractionResult, with the failure's text put in the optional reason.
 */
#include "output/TableExtraction.h"

#include <cstdio>

#include "model/ResultTableLayout.h"
#include "output/FieldList.h"
#include "platform/FileSystem.h"
#include "tablekit/ScopedTable.h"

namespace {

// One value of a field into the matching field of another table.
void CopyValue(FIELD4* to, FIELD4* from, short type) {
    // A null is copied as null before any type is looked at. Numeric types go through double,
    // integers through long, and all others as text.
    if (f4null(from)) {
        f4assignNull(to);
        return;
    }
    switch (type) {
        case 'N':
        case 'F':
        case 'B':
            f4assignDouble(to, f4double(from));
            break;
        case 'I':
            f4assignLong(to, f4long(from));
            break;
        default:
            f4assign(to, f4str(from));
            break;
    }
}

// The failure's text for the caller; answers kExtractFailed.
int Failed(std::string* reason, const std::string& text) {
    if (reason != nullptr) *reason = text;
    return kExtractFailed;
}

}  // namespace

int ExtractColumns(DATA4* source, const std::vector<int>& fields, const std::string& target,
                   std::string* reason) {
    const FIELD4INFO* info = d4fieldInfo(source);
    const int count = d4numFields(source);
    std::vector<FIELD4INFO> rows;
    for (int index : fields) {
        // Indices are 0-based, but the message counts from 1: index 4 gives "no field 5".
        if (index < 0 || index >= count || info == nullptr)
            return Failed(reason, "no field " + std::to_string(index + 1) + " in the table");
        rows.push_back(info[index]);
    }
    if (rows.empty()) return kNothingFound;
    // The zeroed entry ends the field list that Create reads.
    rows.push_back(FIELD4INFO{});
    // Clearing the tag walks the source in record-number order.
    d4tagSelect(source, nullptr);
    // An empty source returns before any target is created.
    if (d4top(source) != r4success) return kNothingFound;
    // Until Finish the target is removed again whatever fails on the way.
    tablekit::ScopedTable out;
    if (!out.Create(target, rows.data())) return Failed(reason, out.KitError());
    d4appendStart(out.Data(), 0);
    do {
        if (d4append(out.Data()) != r4success) return Failed(reason, out.KitError());
        for (std::size_t k = 0; k < fields.size(); ++k) {
            // Target fields are 1-based and in list order, so target field k+1 takes source field
            // fields[k]+1.
            CopyValue(out.Field(static_cast<int>(k + 1)),
                      d4fieldJ(source, static_cast<short>(fields[k] + 1)), rows[k].type);
        }
    } while (d4skip(source, 1) == r4success);
    if (!out.Finish(nullptr)) return Failed(reason, out.KitError());
    return kExtracted;
}

int ExtractComponentGroup(const std::string& sourceTable, int layout, long value,
                          const std::string& target, std::string* reason) {
    if (!platform::FileExists(sourceTable))
        return Failed(reason, "The table " + sourceTable + " cannot be found.");
    tablekit::ScopedTable source(sourceTable);
    if (!source) return Failed(reason, source.KitError());
    const char* tag = layout == kGroupSpeciesOfRun ? kTypeTagName : kValTagName;
    char key[32];
    // The key is right-aligned to the tag's width: layout 1 uses 7 characters, for example value 3
    // gives six blanks then "3"; the other layouts use 11 characters.
    std::snprintf(key, sizeof key, layout == kGroupSpeciesOfRun ? "%7ld" : "%11ld", value);
    d4tagSelect(source.Data(), d4tag(source.Data(), tag));
    // Made at the first match, so that a choice without records leaves no table.
    tablekit::ScopedTable out;
    for (bool found = source.Seek(key); found; found = source.SeekNext(key)) {
        if (!out) {
            if (!out.Create(target, d4fieldInfo(source.Data())))
                return Failed(reason, out.KitError());
            d4appendStart(out.Data(), 0);
        }
        if (d4append(out.Data()) != r4success) return Failed(reason, out.KitError());
        // The record's bytes are copied as they stand, so the target uses the source's field
        // descriptions.
        if (!CopyRecordBytes(out.Data(), source.Data()))
            return Failed(reason, "a record of " + sourceTable + " does not fit " + target);
    }
    if (!out) {
        // Fills the reason but answers kNothingFound, not a failure.
        Failed(reason, "No records of " + sourceTable + " match the choice.");
        return kNothingFound;
    }
    if (!out.Finish(nullptr)) return Failed(reason, out.KitError());
    return kExtracted;
}

std::string ComponentGroupTitle(const std::string& object, const std::string& component,
                                const std::string& valueText) {
    // Example: object "Obj", component "Ca" and value "3" give "Obj for Ca:3".
    return object + " for " + component + ":" + valueText;
}
