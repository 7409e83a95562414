# The temporary names of the scratch tables, reports, plot data and points file.
tavrix_test(model_temporary_names SOURCES TemporaryNames_test.cpp LIBS tavrix_model)
