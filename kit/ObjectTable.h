#pragma once

class UI_WINDOW_OBJECT;
class UI_STORAGE;
struct UI_OBJECT_TABLE_ENTRY;
struct UI_USER_TABLE_ENTRY;

/// A creator of the object table: builds an object of its class from storage (name, storage file,
/// storage object, object table, user table); answers the new object or null.
using UI_OBJECT_CREATOR = UI_WINDOW_OBJECT* (*)(const char* name, UI_STORAGE* storage,
                                                void* storageObject,
                                                const UI_OBJECT_TABLE_ENTRY* objectTable,
                                                const UI_USER_TABLE_ENTRY* userTable);

/// One row of an object table; a table ends with a row whose id is -1.
struct UI_OBJECT_TABLE_ENTRY {
    int objectID;
    UI_OBJECT_CREATOR creator;
    const char* className;
    int reserved;
};

/// One row of a user table (named user functions); a table ends with a row whose name is null.
struct UI_USER_TABLE_ENTRY {
    const char* name;
    void* function;
};

/// The row of an object id, null when the table lacks it.
const UI_OBJECT_TABLE_ENTRY* FindObjectTableEntry(const UI_OBJECT_TABLE_ENTRY* table, int objectID);

/// The kit's object ids.
constexpr int ID_BORDER = 1;
constexpr int ID_MAXIMIZE_BUTTON = 7;
constexpr int ID_MINIMIZE_BUTTON = 8;
constexpr int ID_PROMPT = 11;
constexpr int ID_REAL = 12;
constexpr int ID_STRING = 13;
constexpr int ID_TITLE = 17;
constexpr int ID_POP_UP_ITEM = 19;
constexpr int ID_POP_UP_MENU = 1002;
constexpr int ID_PULL_DOWN_ITEM = 1003;
constexpr int ID_PULL_DOWN_MENU = 1004;
constexpr int ID_SCROLL_BAR = 1005;
constexpr int ID_SYSTEM_BUTTON = 1006;
constexpr int ID_WINDOW = 1007;
constexpr int ID_TABLE = 1013;
constexpr int ID_TABLE_RECORD = 1014;
constexpr int ID_TABLE_HEADER = 1023;
