# The start screen and the closing window over the shipped pictures, through start-up and exit.
tavrix_test(app_picture_screens NO_MAIN
    SOURCES PictureScreens_test.cpp
    LIBS tavrix_app tavrix_kit_testmain Qt6::Widgets
    TIMEOUT 120)
add_dependencies(app_picture_screens tavrix_startup_images)
