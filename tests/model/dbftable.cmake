# The table object over the table kit.
tavrix_test(model_dbftable SOURCES DbfTable_test.cpp LIBS tavrix_model)
