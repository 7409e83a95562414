# The engine's surface adsorption models.
tavrix_test(engine_surface
  SOURCES Surface_test.cpp EngineTestSupport.cpp SolveHelper.cpp
  LIBS csolver_internal TIMEOUT 120)
