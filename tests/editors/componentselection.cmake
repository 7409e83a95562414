# The component selection window and the Personal Database Manager, run headless through the
# kit's test driver over the generated thermodynamic database.
tavrix_test(editors_component_selection NO_MAIN
  SOURCES ComponentSelectionWindow_test.cpp PersonalDatabaseWindow_test.cpp
  LIBS tavrix_editors tavrix_kit_testmain)
tavrix_test_needs(editors_component_selection tavrix_therm_database tavrix_startup_images)
