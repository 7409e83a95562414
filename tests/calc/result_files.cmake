# The engine's result files: damaged ones refused by the reader and the import, and the reader
# under seeded mutated bytes.
tavrix_test(calc_result_files
  SOURCES ResultFileChecks_test.cpp ResultNumberFields_test.cpp CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_calc csolver TIMEOUT 300)
target_compile_definitions(calc_result_files PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
tavrix_fuzz_test(calc_result_file_fuzz
  SOURCES ResultFile_fuzz_test.cpp
  LIBS tavrix_calc)
