# The generator of the thermodynamic text tables, run on a small source file.
if(TAVRIX_SYSTEM_PYTHON)
  add_test(NAME data_thermgen
    COMMAND ${TAVRIX_RUN_ISOLATED} ${TAVRIX_SYSTEM_PYTHON} -B ${CMAKE_CURRENT_LIST_DIR}/thermgen_test.py)
  set_tests_properties(data_thermgen PROPERTIES ENVIRONMENT "${TAVRIX_TEST_ENV}" TIMEOUT 120)
endif()
