# Every source of the program and its tests compiled for 64-bit ARM by the cross compiler, with the
# build's own flags and -Werror, so that the tree stays portable (syntax and warnings; nothing is
# linked or run). Once, in the normal build: the sanitizer build's flags add nothing to it.
if(NOT TAVRIX_SANITIZE)
  cmake_host_system_information(RESULT tavrix_cores QUERY NUMBER_OF_LOGICAL_CORES)
  add_test(NAME portability_aarch64
    COMMAND ${TAVRIX_SYSTEM_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/compile_for_aarch64.py
            ${CMAKE_BINARY_DIR} ${tavrix_cores})
  set_tests_properties(portability_aarch64 PROPERTIES TIMEOUT 1200 PROCESSORS ${tavrix_cores})
endif()
