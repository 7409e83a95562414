tavrix_test(app_configuration
    SOURCES UserConfiguration_test.cpp DefaultConfiguration_test.cpp ConfigurationProcess_test.cpp
    LIBS tavrix_app)
target_compile_definitions(app_configuration PRIVATE
    TAVRIX_PROGRAM="$<TARGET_FILE:tavrix>" TAVRIX_CONFIG_PROGRAM="$<TARGET_FILE:tavrix-config>")
add_dependencies(app_configuration tavrix tavrix-config)
