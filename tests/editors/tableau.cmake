# The tableau, its tables and the species dialogs, run headless through the kit's test driver
# over scans of the generated thermodynamic database; the engine runs an edited problem.
tavrix_test(editors_tableau NO_MAIN
  SOURCES Tableau_test.cpp
  LIBS tavrix_editors tavrix_kit_testmain csolver Qt6::Widgets TIMEOUT 120)
tavrix_test_needs(editors_tableau tavrix_therm_database tavrix_startup_images)
