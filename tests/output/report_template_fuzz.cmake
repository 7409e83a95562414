# The report-template reader under seeded mutated templates.
tavrix_fuzz_test(output_report_template_fuzz
  SOURCES ReportTemplate_fuzz_test.cpp
  LIBS tavrix_output)
