/*
 * Finds an object table row by id, scanning up to the -1 row that ends the table; a null table or
 * an id not present gives null.
 */
#include "kit/ObjectTable.h"

const UI_OBJECT_TABLE_ENTRY* FindObjectTableEntry(const UI_OBJECT_TABLE_ENTRY* table,
                                                  int objectID) {
    if (table == nullptr) return nullptr;
    for (const UI_OBJECT_TABLE_ENTRY* row = table; row->objectID != -1; ++row) {
        if (row->objectID == objectID) return row;
    }
    return nullptr;
}
