# Reading a whole file: regular files only, with a size limit.
tavrix_test(model_regular_file SOURCES RegularFile_test.cpp LIBS tavrix_model)
