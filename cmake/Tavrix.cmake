# Shared build helpers.

# Every test runs headless, through cmake/run-isolated.sh, which gives it
# home, configuration and runtime folders of its own, never the real ones.
set(TAVRIX_RUN_ISOLATED ${CMAKE_SOURCE_DIR}/cmake/run-isolated.sh)
set(TAVRIX_TEST_ENV
    "QT_QPA_PLATFORM=offscreen"
    "TAVRIX_APPLICATION_DIR=${TAVRIX_APPLICATION_DIR}"
    "TAVRIX_STORAGE_SEED_DIR=${TAVRIX_STORAGE_SEED_DIR}"
    "TAVRIX_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "TAVRIX_BINARY_DIR=${CMAKE_BINARY_DIR}")

# tavrix_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [NO_MAIN] [TIMEOUT s])
# Called from a fragment tests/<folder>/<topic>.cmake; SOURCES are relative
# to that fragment, TAVRIX_TESTDATA_DIR is its testdata/ folder.
# One GoogleTest executable, one ctest entry. NO_MAIN when the sources bring
# their own main (for instance the kit's test main with its application).
function(tavrix_test name)
  cmake_parse_arguments(T "NO_MAIN" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM T_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tavrix_test_support GTest::gtest GTest::gmock)
  if(NOT T_NO_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
      TAVRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      TAVRIX_BINARY_DIR="${CMAKE_BINARY_DIR}"
      TAVRIX_TESTDATA_DIR="${CMAKE_CURRENT_LIST_DIR}/testdata")
  add_test(NAME ${name} COMMAND ${TAVRIX_RUN_ISOLATED} $<TARGET_FILE:${name}>
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 900)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${TAVRIX_TEST_ENV}" TIMEOUT ${T_TIMEOUT})
endfunction()

# tavrix_benchmark(NAME SOURCES ... LIBS ...): a Google Benchmark program,
# built with everything else but never run by ctest.
function(tavrix_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM B_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} tavrix_test_support benchmark::benchmark benchmark::benchmark_main)
endfunction()

# tavrix_test_needs(NAME TARGET ...): NAME is built after each of the generated files' targets
# (the database, the images, the engine) that this build has.
function(tavrix_test_needs name)
  foreach(given ${ARGN})
    if(TARGET ${given})
      add_dependencies(${name} ${given})
    endif()
  endforeach()
endfunction()

# tavrix_folder_library(NAME [QT] LIBS ...): one library (TAVRIX_LIBRARY_TYPE) of every .cpp
# in the calling folder (an interface library while the folder has none), so
# that a new source file needs no edit of the list file. QT links Qt
# privately and runs moc, for the layers that may use it.
function(tavrix_folder_library name)
  cmake_parse_arguments(L "QT" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} ${TAVRIX_LIBRARY_TYPE} ${sources})
    target_link_libraries(${name} PUBLIC ${L_LIBS})
    if(L_QT)
      target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::PrintSupport)
      set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
endfunction()

# tavrix_fuzz_test(NAME SOURCES ... LIBS ...): a test of tavrix_test whose many small files go
# to memory (/dev/shm) when the machine offers it, away from a busy disk.
function(tavrix_fuzz_test name)
  tavrix_test(${name} ${ARGN})
  if(IS_DIRECTORY /dev/shm)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "TMPDIR=/dev/shm")
  endif()
endfunction()
