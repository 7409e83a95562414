tavrix_test(app_main_frame NO_MAIN
    SOURCES MainFrameWindow_test.cpp
    LIBS tavrix_app tavrix_kit_testmain Qt6::Widgets)
add_dependencies(app_main_frame tavrix_startup_images)
