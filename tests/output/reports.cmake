# The report templates and the paging of the report framework, without windows or runs.
tavrix_test(output_report_framework
  SOURCES ReportTemplate_test.cpp
  LIBS tavrix_output)
# The special reports over objects made by real engine runs, and their dialog headless through
# the kit's test driver (screenshots, a report printed to PDF).
tavrix_test(output_special_reports NO_MAIN
  SOURCES SpecialReports_test.cpp SpecialReportsDialog_test.cpp ../calc/CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_output tavrix_calc csolver tavrix_kit_testmain TIMEOUT 300)
target_compile_definitions(output_special_reports PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
if(TARGET tavrix_startup_images)
  add_dependencies(output_special_reports tavrix_startup_images)
endif()
