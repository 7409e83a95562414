# The engine's readers of outside files (engine input, points file, exchange file) under seeded
# mutated inputs.
tavrix_test(engine_fuzz
  SOURCES EngineInput_fuzz_test.cpp
  LIBS csolver_internal)
# Its many small files go to memory when the machine offers it, away from a busy disk.
if(IS_DIRECTORY /dev/shm)
  set_property(TEST engine_fuzz APPEND PROPERTY ENVIRONMENT "TMPDIR=/dev/shm")
endif()
