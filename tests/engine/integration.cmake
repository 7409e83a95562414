# The engine on the generated thermodynamic database: the reference cases from its real rows.
tavrix_test(engine_integration
  SOURCES Integration_test.cpp EngineTestSupport.cpp SolveHelper.cpp
  LIBS csolver_internal TIMEOUT 120)
