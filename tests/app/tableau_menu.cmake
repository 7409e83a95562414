# The main frame opening the tableau of each species type from its menu commands.
tavrix_test(app_tableau_menu NO_MAIN
    SOURCES TableauMenu_test.cpp
    LIBS tavrix_app tavrix_kit_testmain)
add_dependencies(app_tableau_menu tavrix_startup_images)
