#pragma once

/// Numbers of the entries of `gMessageTable`; a routine that fails returns one of them.
enum MessageNumber {
    MSG_OUT_OF_MEMORY = 0,
    MSG_FILE_NOT_FOUND = 1,
    MSG_RESERVED_FILE_NAME = 2,
    MSG_COPY_NO_DESTINATION = 3,
    MSG_RENAME_NO_DESTINATION = 4,
    MSG_DEVICE_ERROR = 5,
    MSG_RUN_OUT_OF_MEMORY = 6,
    MSG_TOO_MANY_COMPONENTS = 7,
    MSG_THERMO_DATA_NOT_FOUND = 8,
    MSG_TOO_MANY_SPECIES = 9,
    MSG_TOO_MANY_SPECIES_COMPONENTS = 10,
    MSG_EDITOR_NEEDS_COMPONENT = 11,
    MSG_NEEDS_COMPONENT = 12,
    MSG_SURFACE_AREA_ZERO = 13,
    MSG_SURFACE_NO_SOH = 14,
    MSG_SURFACE_NO_PSIB = 15,
    MSG_SURFACE_NO_PSI0 = 16,
    MSG_PROBLEM_FILE_UNREADABLE = 17,
    MSG_BAD_OUTPUT_NAME = 18,
    MSG_MULTIRUN_NEEDS_SPECIES = 19,
    MSG_MULTIRUN_NO_VARIABLE = 20,
    MSG_MULTIRUN_ZERO_POINTS = 21,
    MSG_MULTIRUN_SAME_POINTS = 22,
    MSG_NO_MEMORY = 23,
    MSG_TOO_MANY_TITRANTS = 24,
    MSG_TOO_MANY_VARIABLES = 25,
    MSG_TOO_MANY_COLUMNS = 26,
    MSG_BAD_FIELD_DATA_FILE = 27,
    MSG_MULTIRUN_SURFACE_MISSING = 28,
    MSG_NO_DATA_OBJECTS = 29,
    MSG_PREDEFINED_COMPONENT = 30,
    MSG_ENGINE_TOO_MANY_COMPONENTS = 31,
    MSG_ENGINE_TOO_MANY_SPECIES = 32,
    MSG_ENGINE_INPUT_ID_NOT_FOUND = 33,
    MSG_ENGINE_SPECIES_ID_NOT_FOUND = 34,
    MSG_ENGINE_COMPONENT_ID_NOT_FOUND = 35,
    MSG_ENGINE_PHASE_RULE = 36,
    MSG_ENGINE_MAX_ITERATIONS = 37,
    MSG_ENGINE_SINGULAR_MATRIX = 38,
    MSG_ENGINE_WRITE_FAILURE = 39,
};

/// Number of entries of `gMessageTable` (0 to 39).
constexpr int kMessageCount = 40;

/// Offset of the engine statuses in `gMessageTable`: engine status s (1 to 9) is entry 30 + s.
constexpr int kEngineStatusOffset = 30;

/// The numbered error and limit messages, shown as they stand (line ends included).
extern const char* const gMessageTable[kMessageCount];

/// The texts of the engine's statuses: `gEngineStatusMessages[s]` for s 1 to 9 is entry 30 + s
/// of `gMessageTable` (index 0 is entry 30 and is no engine status).
extern const char* const* const gEngineStatusMessages;

/// Entry n of `gMessageTable`; null for a number outside 0 to 39.
const char* MessageText(int number);
