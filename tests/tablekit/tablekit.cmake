# The table kit: tables, compound indexes, seeks, damaged input; and its benchmark.
tavrix_test(tablekit_tests
  SOURCES
    TableKitRoundTrip_test.cpp
    TableKitSeek_test.cpp
    TableKitDamage_test.cpp
    TableKitGolden_test.cpp
    TableKitFiles_test.cpp
    TableKitPlanted_test.cpp
    NumberText_test.cpp
    TableKitOrder_test.cpp
    TableBuilder_test.cpp
    WholeNumberKeys_test.cpp
  LIBS tavrix_tablekit)
target_compile_definitions(tablekit_tests PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")

tavrix_benchmark(tablekit_benchmark SOURCES TableKit_benchmark.cpp LIBS tavrix_tablekit)

# Tables and compound indexes under seeded mutated bytes.
tavrix_fuzz_test(tablekit_fuzz SOURCES TableKit_fuzz_test.cpp LIBS tavrix_tablekit)
