// The problem records live for the whole process. They are built before any other static of
// the program, the GUI kit's included, and destroyed after them, in this order.
#include "model/ComponentTable.h"
#include "model/MultiRunSettings.h"
#include "model/Preferences.h"
#include "model/RunConfiguration.h"
#include "model/SpeciesTable.h"

#if defined(__GNUC__)
#define TAVRIX_RECORD_ORDER(n) __attribute__((init_priority(n)))
#else
#define TAVRIX_RECORD_ORDER(n)
#endif

ComponentTable gComponentTable TAVRIX_RECORD_ORDER(201);
RunConfiguration gRunConfiguration TAVRIX_RECORD_ORDER(202);
Preferences gPreferences TAVRIX_RECORD_ORDER(203);
SpeciesTable gSpeciesTable TAVRIX_RECORD_ORDER(204);
MultiRunSettings gMultiRunSettings TAVRIX_RECORD_ORDER(205);
