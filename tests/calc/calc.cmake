# The run's data path: engine result files imported into tables, the descriptor and the store.
tavrix_test(calc_import
  SOURCES ResultImportGolden_test.cpp ResultImportDamaged_test.cpp ImportFiles_test.cpp TvdStore_test.cpp ResultImportLarge_test.cpp RunProblem_test.cpp RunPreparation_test.cpp CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_calc csolver TIMEOUT 300)
target_compile_definitions(calc_import PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
if(TARGET tavrix_therm_database)
  add_dependencies(calc_import tavrix_therm_database)
endif()
# Speed of the import against the engine run (built, never run by ctest).
tavrix_benchmark(calc_import_benchmark
  SOURCES ImportBenchmark.cpp CalcFixtures.cpp ../engine/EngineTestSupport.cpp ../engine/BenchmarkProblem.cpp
  LIBS tavrix_calc csolver csolver_internal GTest::gtest)
target_compile_definitions(calc_import_benchmark PRIVATE TAVRIX_BINARY_DIR="${CMAKE_BINARY_DIR}"
  TAVRIX_TESTDATA_DIR="${CMAKE_CURRENT_LIST_DIR}/testdata"
  TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
if(TARGET tavrix_therm_database)
  add_dependencies(calc_import_benchmark tavrix_therm_database)
endif()
# The MultiRun points file and the pre-run checks, over the problem records.
tavrix_test(calc_run_checks
  SOURCES MultiRunPoints_test.cpp PreRunChecks_test.cpp
  LIBS tavrix_calc)
# The RunTime Manager window, run headless through the kit's test driver.
tavrix_test(calc_windows NO_MAIN
  SOURCES RunTimeManager_test.cpp MultiRunManager_test.cpp CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_calc csolver tavrix_kit_testmain Qt6::Widgets)
target_compile_definitions(calc_windows PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
# A whole run through the main frame's windows.
tavrix_test(calc_frame_run NO_MAIN
  SOURCES CalculateThroughTheFrame_test.cpp
  LIBS tavrix_app tavrix_kit_testmain Qt6::Widgets)
tavrix_test_needs(calc_frame_run tavrix_therm_database tavrix_startup_images csolver)
# Two programs running into one Output Path at once, each in a child process.
tavrix_test(calc_shared_output
  SOURCES SharedOutputPath_test.cpp CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_app tavrix_calc tavrix_output csolver)
target_compile_definitions(calc_shared_output PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
# Replacing runs killed on the way, and what the next run, listing or start makes of them.
tavrix_test(calc_killed_runs
  SOURCES KilledRuns_test.cpp CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_calc tavrix_output csolver)
target_compile_definitions(calc_killed_runs PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
# Statuses the real engine never gives, from a library standing in for it in an Application Path of
# its own.
add_library(tavrix_stand_in_engine SHARED ${CMAKE_CURRENT_LIST_DIR}/StandInEngine.cpp)
set_target_properties(tavrix_stand_in_engine PROPERTIES OUTPUT_NAME csolver NO_SONAME ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/stand-in-engine/lib)
target_compile_definitions(tavrix_stand_in_engine PRIVATE
    TAVRIX_REAL_ENGINE="$<TARGET_FILE:csolver>")
target_link_libraries(tavrix_stand_in_engine PRIVATE ${CMAKE_DL_LIBS})
tavrix_test(calc_engine_statuses
  SOURCES EngineStatuses_test.cpp CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_calc csolver)
target_compile_definitions(calc_engine_statuses PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
add_dependencies(calc_engine_statuses tavrix_stand_in_engine)
# Links, FIFOs, markers, records and descriptors planted in an Output Path: the settling, Delete
# and Copy touch only the objects' own regular files and name what they leave alone.
tavrix_test(calc_planted_files
  SOURCES PlantedFiles_test.cpp CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_calc tavrix_output csolver)
target_compile_definitions(calc_planted_files PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
# What stands at the names a run writes, before the run or between its check and its use; the
# exchange files of two users in one shared folder; a disk filled while the engine writes its log.
tavrix_test(calc_run_files
  SOURCES RunFilesPlanted_test.cpp CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_calc csolver TIMEOUT 300)
target_compile_definitions(calc_run_files PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
# Copy, Delete and the settling worked through the folders' handles: swaps between a check and the
# use change nothing outside, and Delete spares other descriptors' files and names what it leaves.
tavrix_test(calc_store_races
  SOURCES StoreRaces_test.cpp CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_calc tavrix_output csolver)
target_compile_definitions(calc_store_races PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
