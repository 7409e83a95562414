#include "output/TableExtraction.h"

#include <cstdio>

#include "model/ResultTableLayout.h"
#include "output/FieldList.h"
#include "platform/FileSystem.h"

namespace {

// One value of a field into the matching field of another table.
void CopyValue(FIELD4* to, FIELD4* from, short type) {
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

void Fail(std::string* reason, const std::string& text) {
    if (reason != nullptr) *reason = text;
}

// Closes and removes a target that could not be finished.
void Discard(DATA4*& target, const std::string& path) {
    if (target != nullptr) d4close(target);
    target = nullptr;
    platform::RemoveFile(path);
}

}  // namespace

int ExtractColumns(CODE4* tables, DATA4* source, const std::vector<int>& fields,
                   const std::string& target, std::string* reason) {
    const FIELD4INFO* info = d4fieldInfo(source);
    const int count = d4numFields(source);
    std::vector<FIELD4INFO> rows;
    for (int index : fields) {
        if (index < 0 || index >= count || info == nullptr) {
            Fail(reason, "no field " + std::to_string(index + 1) + " in the table");
            return kExtractFailed;
        }
        rows.push_back(info[index]);
    }
    if (rows.empty()) return kNothingFound;
    rows.push_back(FIELD4INFO{});
    d4tagSelect(source, nullptr);
    if (d4top(source) != r4success) return kNothingFound;
    DATA4* out = d4create(tables, target.c_str(), rows.data(), nullptr);
    if (out == nullptr) {
        Fail(reason, tables->errorText);
        return kExtractFailed;
    }
    d4appendStart(out, 0);
    do {
        if (d4append(out) != r4success) {
            Fail(reason, tables->errorText);
            Discard(out, target);
            return kExtractFailed;
        }
        for (std::size_t k = 0; k < fields.size(); ++k) {
            CopyValue(d4fieldJ(out, static_cast<short>(k + 1)),
                      d4fieldJ(source, static_cast<short>(fields[k] + 1)), rows[k].type);
        }
    } while (d4skip(source, 1) == r4success);
    if (d4close(out) != 0) {
        Fail(reason, tables->errorText);
        platform::RemoveFile(target);
        return kExtractFailed;
    }
    return kExtracted;
}

int ExtractComponentGroup(CODE4* tables, const std::string& sourceTable, int layout, long value,
                          const std::string& target, std::string* reason) {
    if (!platform::FileExists(sourceTable)) {
        Fail(reason, "The table " + sourceTable + " cannot be found.");
        return kExtractFailed;
    }
    DATA4* source = d4open(tables, sourceTable.c_str());
    if (source == nullptr) {
        Fail(reason, tables->errorText);
        return kExtractFailed;
    }
    const char* tag = layout == kGroupSpeciesOfRun ? kTypeTagName : kValTagName;
    char key[32];
    std::snprintf(key, sizeof key, layout == kGroupSpeciesOfRun ? "%7ld" : "%11ld", value);
    d4tagSelect(source, d4tag(source, tag));
    DATA4* out = nullptr;
    int result = kNothingFound;
    for (int found = d4seek(source, key); found == r4success; found = d4seekNext(source, key)) {
        if (out == nullptr) {
            out = d4create(tables, target.c_str(), d4fieldInfo(source), nullptr);
            if (out == nullptr) {
                Fail(reason, tables->errorText);
                result = kExtractFailed;
                break;
            }
            d4appendStart(out, 0);
        }
        if (d4append(out) != r4success || !CopyRecordBytes(out, source)) {
            Fail(reason, tables->errorText);
            Discard(out, target);
            result = kExtractFailed;
            break;
        }
        result = kExtracted;
    }
    if (out != nullptr && d4close(out) != 0) {
        Fail(reason, tables->errorText);
        platform::RemoveFile(target);
        result = kExtractFailed;
    }
    d4close(source);
    if (result == kNothingFound)
        Fail(reason, "No records of " + sourceTable + " match the choice.");
    return result;
}

std::string ComponentGroupTitle(const std::string& object, const std::string& component,
                                const std::string& valueText) {
    return object + " for " + component + ":" + valueText;
}
