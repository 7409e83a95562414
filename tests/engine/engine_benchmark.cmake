# Speed of the engine (built, never run by ctest): one speciation and titrations of 100 and 1000 points.
tavrix_benchmark(engine_benchmark
  SOURCES EngineBenchmark.cpp EngineTestSupport.cpp BenchmarkProblem.cpp
  LIBS csolver_internal csolver)
