# The engine's parser over the engine input the model writes at the limits of its fields.
tavrix_test(engine_input_limits
  SOURCES EngineInputLimits_test.cpp
  LIBS tavrix_model csolver_internal)
