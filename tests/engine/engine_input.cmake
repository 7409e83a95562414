# The engine's readers of its input, points and exchange files, and the activity model.
tavrix_test(engine_input
  SOURCES InputParser_test.cpp
  LIBS csolver_internal)
