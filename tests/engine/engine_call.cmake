# The engine through its C call: golden files, statuses with their log lines, MultiRun, damaged input.
tavrix_test(engine_call
  SOURCES EngineCall_test.cpp EngineTestSupport.cpp
  LIBS csolver TIMEOUT 300)
