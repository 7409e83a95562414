# Speed of the engine (built, never run by ctest): speciations and titrations of three waters, in
# memory and through the C call.
tavrix_benchmark(engine_benchmark
  SOURCES EngineBenchmark.cpp EngineTestSupport.cpp BenchmarkProblem.cpp BenchmarkRuns.cpp
  LIBS csolver_internal csolver)
# The C call in fresh processes that load the library as the caller does: CPU time above loading
# (and, under callgrind, the instructions of the call); see tests/engine/engine_callgrind.sh.
add_executable(engine_process_benchmark
  ${CMAKE_CURRENT_LIST_DIR}/EngineProcessBenchmark.cpp ${CMAKE_CURRENT_LIST_DIR}/EngineTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BenchmarkProblem.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchmarkRuns.cpp)
target_link_libraries(engine_process_benchmark PRIVATE tavrix_test_support ${CMAKE_DL_LIBS})
target_compile_definitions(engine_process_benchmark PRIVATE CSOLVER_LIBRARY="$<TARGET_FILE:csolver>")
add_dependencies(engine_process_benchmark csolver)
