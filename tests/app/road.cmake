# The whole road as a user walks it, headless through the real windows; the run's results are
# checked by a reader of the tables written apart from the system (python3-dbf).
tavrix_test(app_road NO_MAIN
    SOURCES Road_test.cpp
    LIBS tavrix_app tavrix_kit_testmain TIMEOUT 180)
target_compile_definitions(app_road PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
tavrix_test_needs(app_road tavrix_therm_database tavrix_startup_images csolver)

# Every field that takes a number refuses a value it does not take, through the real windows.
tavrix_test(app_field_refusal NO_MAIN
    SOURCES FieldRefusal_test.cpp
    LIBS tavrix_app tavrix_kit_testmain TIMEOUT 180)
tavrix_test_needs(app_field_refusal tavrix_therm_database tavrix_startup_images csolver)
