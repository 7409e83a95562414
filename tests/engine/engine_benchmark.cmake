# Speed of the engine (built, never run by ctest): one speciation and a 1000-point titration.
tavrix_benchmark(engine_benchmark
  SOURCES EngineBenchmark.cpp EngineTestSupport.cpp BenchmarkProblem.cpp
  LIBS csolver_internal csolver)
