# The record lines, worksheet and text exports and column extraction of the data windows.
tavrix_test(output_records
  SOURCES RecordLines_test.cpp
  LIBS tavrix_output TIMEOUT 120)
# Worksheet exports of real data objects read back by wks2csv (libwps-tools).
tavrix_test(output_records_readback
  SOURCES RecordsReadBack_test.cpp ../calc/CalcFixtures.cpp ../engine/EngineTestSupport.cpp
          ../engine/BenchmarkProblem.cpp
  LIBS tavrix_output csolver TIMEOUT 300)
target_compile_definitions(output_records_readback PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
if(TARGET tavrix_therm_database)
  add_dependencies(output_records_readback tavrix_therm_database)
endif()
