# The installed program on a virtual X display, driven by key presses (skipped, with its reason,
# where Xvfb cannot run).
add_test(NAME app_real_program
  COMMAND ${TAVRIX_RUN_ISOLATED} ${CMAKE_CURRENT_LIST_DIR}/real_program.sh ${CMAKE_BINARY_DIR}
          ${CMAKE_BINARY_DIR}/screenshots/real_program)
set_tests_properties(app_real_program PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
