# The model's engine input (its golden file) read and solved by the engine.
tavrix_test(engine_model_input
  SOURCES ModelInput_test.cpp EngineTestSupport.cpp SolveHelper.cpp
  LIBS csolver_internal)
