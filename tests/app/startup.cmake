tavrix_test(app_startup NO_MAIN
    SOURCES Startup_test.cpp
    LIBS tavrix_app tavrix_kit_testmain
    TIMEOUT 120)
add_dependencies(app_startup tavrix_startup_images)
