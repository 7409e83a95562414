# The table wrapper: one table under settings of its own, created, read and closed.
tavrix_test(tablekit_scoped_table
  SOURCES ScopedTable_test.cpp
  LIBS tavrix_tablekit)
