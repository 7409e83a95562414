# The lock file: what stands in its place, and a wait on a lock another holder keeps.
tavrix_test(platform_file_lock SOURCES FileLock_test.cpp LIBS tavrix_platform)
