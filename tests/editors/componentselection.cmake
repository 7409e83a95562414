# The component selection window and the Personal Database Manager, run headless through the
# kit's test driver over the generated thermodynamic database.
tavrix_test(editors_component_selection NO_MAIN
  SOURCES ComponentSelectionWindow_test.cpp PersonalDatabaseWindow_test.cpp
  LIBS tavrix_editors tavrix_kit_testmain)
foreach(given tavrix_therm_database tavrix_startup_images)
  if(TARGET ${given})
    add_dependencies(editors_component_selection ${given})
  endif()
endforeach()
