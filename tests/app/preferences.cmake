# The preferences window over a working configuration: OK, Save, Cancel and failed saves.
tavrix_test(app_preferences NO_MAIN
    SOURCES PreferencesWindow_test.cpp
    LIBS tavrix_app tavrix_kit_testmain)
