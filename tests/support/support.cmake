# Header-only helpers every test may use (scratch directories, whole-file reading and writing,
# PDF page counts, golden files); tavrix_test and tavrix_benchmark link it. Some of them report
# through GoogleTest, which it brings along (a benchmark that uses them links it too).
add_library(tavrix_test_support INTERFACE)
target_link_libraries(tavrix_test_support INTERFACE GTest::gtest)
