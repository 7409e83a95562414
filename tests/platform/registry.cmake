tavrix_test(platform_registry SOURCES Registry_test.cpp LIBS tavrix_platform)
