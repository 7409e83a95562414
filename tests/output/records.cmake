# The record lines, worksheet and text exports and column extraction of the data windows.
tavrix_test(output_records
  SOURCES RecordLines_test.cpp
  LIBS tavrix_output TIMEOUT 120)
# Worksheet exports of real data objects read back by wks2csv (libwps-tools).
tavrix_test(output_records_readback
  SOURCES RecordsReadBack_test.cpp ../calc/CalcFixtures.cpp ../engine/EngineTestSupport.cpp
          ../engine/BenchmarkProblem.cpp
  LIBS tavrix_output tavrix_calc csolver TIMEOUT 300)
target_compile_definitions(output_records_readback PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
if(TARGET tavrix_therm_database)
  add_dependencies(output_records_readback tavrix_therm_database)
endif()
# The data window over real data objects, run headless through the kit's test driver.
tavrix_test(output_data_window NO_MAIN
  SOURCES DataWindow_test.cpp ../calc/CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_output tavrix_calc csolver tavrix_kit_testmain Qt6::Gui Qt6::Widgets TIMEOUT 300)
target_compile_definitions(output_data_window PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
if(TARGET tavrix_startup_images)
  add_dependencies(output_data_window tavrix_startup_images)
endif()
