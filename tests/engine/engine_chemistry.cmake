# The engine's chemistry: hand-checked equilibria and the independent reference results.
tavrix_test(engine_chemistry
  SOURCES Chemistry_test.cpp Reference_test.cpp EngineTestSupport.cpp BenchmarkProblem.cpp BenchmarkRuns.cpp SolveHelper.cpp
  LIBS csolver_internal TIMEOUT 120)
