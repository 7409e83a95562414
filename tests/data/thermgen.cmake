# The generator of the thermodynamic text tables, run on a small source file. Without the system
# Python the set-up should have installed, the test fails saying so.
if(TAVRIX_SYSTEM_PYTHON)
  add_test(NAME data_thermgen
    COMMAND ${TAVRIX_RUN_ISOLATED} ${TAVRIX_SYSTEM_PYTHON} -B ${CMAKE_CURRENT_LIST_DIR}/thermgen_test.py)
else()
  add_test(NAME data_thermgen
    COMMAND sh -c "echo 'FAILED: python3 is not installed (tools/setup.sh installs it)'; exit 1")
endif()
set_tests_properties(data_thermgen PROPERTIES ENVIRONMENT "${TAVRIX_TEST_ENV}" TIMEOUT 120)
