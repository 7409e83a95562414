# The bitmap file reader over the shipped pictures and damaged copies of them.
tavrix_test(platform_bitmap_file SOURCES BitmapFile_test.cpp LIBS tavrix_platform)
add_dependencies(platform_bitmap_file tavrix_startup_images)
