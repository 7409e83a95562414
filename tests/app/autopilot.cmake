# The AutoPilot in the main frame, headless: the step table, its closing and its menu item.
tavrix_test(app_autopilot NO_MAIN
    SOURCES AutoPilot_test.cpp
    LIBS tavrix_app tavrix_kit_testmain Qt6::Widgets)
add_dependencies(app_autopilot tavrix_startup_images)
