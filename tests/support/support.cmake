# Header-only helpers every test may use (scratch directories, whole-file reading and writing,
# PDF page counts); tavrix_test links it into each test.
add_library(tavrix_test_support INTERFACE)
