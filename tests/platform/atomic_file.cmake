# The atomic save on targets that are not plain files, and the leftovers of crashed saves.
tavrix_test(platform_atomic_file SOURCES AtomicFile_test.cpp LIBS tavrix_platform)
