# The data object: its descriptor read and refused when damaged, the reader over it, and the
# store's deleting and copying of objects written by hand.
tavrix_test(model_data_object
  SOURCES TvdDescriptor_test.cpp
  LIBS tavrix_model)
# The descriptor reader under seeded mutated descriptors.
tavrix_fuzz_test(model_data_object_fuzz
  SOURCES DataObject_fuzz_test.cpp
  LIBS tavrix_model)
