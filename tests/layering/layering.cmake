add_custom_target(check_layers ALL
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_layers.sh ${CMAKE_SOURCE_DIR}
  COMMENT "Checking that Qt stays inside its layers and includes point down")
add_test(NAME layering COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_layers.sh ${CMAKE_SOURCE_DIR})
add_test(NAME format COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_format.sh ${CMAKE_SOURCE_DIR})
add_test(NAME layering_checks
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/checks_test.sh ${CMAKE_SOURCE_DIR})
