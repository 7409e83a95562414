# The common file dialogs.
tavrix_test(platform_dialogs NO_MAIN
    SOURCES FileDialog_test.cpp
    LIBS tavrix_platform tavrix_kit_testmain Qt6::Widgets
    TIMEOUT 60)
