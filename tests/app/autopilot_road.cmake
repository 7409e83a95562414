# The guided road through the AutoPilot's real windows, headless, with the engine's run.
tavrix_test(app_autopilot_road NO_MAIN
    SOURCES AutoPilotRoad_test.cpp
    LIBS tavrix_app tavrix_kit_testmain TIMEOUT 120)
tavrix_test_needs(app_autopilot_road tavrix_therm_database tavrix_startup_images csolver)
