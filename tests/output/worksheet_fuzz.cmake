# The worksheet export of damaged tables under seeded mutated bytes.
tavrix_fuzz_test(output_worksheet_fuzz SOURCES Worksheet_fuzz_test.cpp LIBS tavrix_output)
