# The species and variables tables over hand-written result files: their columns, and their
# bytes against the table kit's calls.
tavrix_test(calc_result_columns
  SOURCES ResultColumns_test.cpp ResultTables_test.cpp
  LIBS tavrix_calc)
