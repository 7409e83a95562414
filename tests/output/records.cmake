# The record lines, worksheet and text exports and column extraction of the data windows.
tavrix_test(output_records
  SOURCES RecordLines_test.cpp
  LIBS tavrix_output TIMEOUT 120)
