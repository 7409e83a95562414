# The model's readers of outside files (problem file, personal database, component list,
# preferences, field data) under seeded mutated inputs.
tavrix_test(model_fuzz
  SOURCES Readers_fuzz_test.cpp
  LIBS tavrix_model)
# Its many small files go to memory when the machine offers it, away from a busy disk.
if(IS_DIRECTORY /dev/shm)
  set_property(TEST model_fuzz APPEND PROPERTY ENVIRONMENT "TMPDIR=/dev/shm")
endif()
