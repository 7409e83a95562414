# The program's own files of a folder, worked through the folder's handle.
tavrix_test(base_folder SOURCES Folder_test.cpp)
