# The database search, the personal database and the species files.
tavrix_test(model_species_database
  SOURCES
    SpeciesDatabase_scan_test.cpp
    SpeciesDatabase_therm_test.cpp
    PersonalDatabase_format_test.cpp
    PersonalDatabase_files_test.cpp
    PersonalDatabase_limits_test.cpp
  LIBS tavrix_model)
if(TARGET tavrix_therm_database)
  add_dependencies(model_species_database tavrix_therm_database)
endif()

# Every save of the system through its one atomic save: read-only, private, linked, crashed and
# full-disk targets.
tavrix_test(model_atomic_saves SOURCES AtomicSaves_test.cpp LIBS tavrix_model)
