tavrix_test(app_screenshots NO_MAIN
    SOURCES Screenshot_test.cpp
    LIBS tavrix_app tavrix_kit_testmain
    TIMEOUT 120)
add_dependencies(app_screenshots tavrix_startup_images)
