# What stands at a path, in the words the refusals of a non-regular file share.
tavrix_test(platform_entry_kind SOURCES EntryKind_test.cpp LIBS tavrix_platform)
