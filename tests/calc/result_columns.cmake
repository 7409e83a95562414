# The variables table's columns over a hand-written result file.
tavrix_test(calc_result_columns
  SOURCES ResultColumns_test.cpp
  LIBS tavrix_calc)
