# The problem file: its layout, the writer and reader over the problem records, damaged files,
# the reserved names of Save As.
tavrix_test(model_problemfile
  SOURCES
    ProblemFile_records_test.cpp
    ProblemFile_damaged_test.cpp
    ProblemFile_reserved_test.cpp
    ProblemFile_pieces_test.cpp
    ProblemFile_faults_test.cpp
  LIBS tavrix_model)

# The temperature's digits in the problem file and through the engine's reader.
tavrix_test(model_problemfile_temperature
  SOURCES ProblemFileTemperature_test.cpp
  LIBS tavrix_model csolver_internal)
