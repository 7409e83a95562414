# The engine's readers of outside files (engine input, points file, exchange file) under seeded
# mutated inputs.
tavrix_fuzz_test(engine_fuzz
  SOURCES EngineInput_fuzz_test.cpp
  LIBS csolver_internal)
