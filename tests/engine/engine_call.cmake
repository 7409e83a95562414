# The engine through its C call: golden files, statuses with their log lines, MultiRun, damaged input,
# and its number formatting against the C library's.
tavrix_test(engine_call
  SOURCES EngineCall_test.cpp EngineTestSupport.cpp
  LIBS csolver csolver_internal TIMEOUT 300)
