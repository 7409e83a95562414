# The model's readers of outside files (problem file, personal database, component list,
# preferences, field data) under seeded mutated inputs.
tavrix_fuzz_test(model_fuzz
  SOURCES Readers_fuzz_test.cpp
  LIBS tavrix_model)
