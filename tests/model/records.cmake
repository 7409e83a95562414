# The problem records: component table, species table, run configuration, preferences,
# MultiRun settings and the small routines they share.
tavrix_test(model_records
  SOURCES
    ComponentTable_test.cpp
    ComponentTable_limits_test.cpp
    SpeciesTable_test.cpp
    SpeciesTableSequence_test.cpp
    RunConfiguration_test.cpp
    Preferences_test.cpp
    Preferences_limits_test.cpp
    MultiRunSettings_test.cpp
    StringBuffer_test.cpp
    FormatNumber_test.cpp
    IndexSortDoubles_test.cpp
  LIBS tavrix_model)
