# The shell's use of the platform's clipboard and file dialogs: the text window's Clip Board and
# File > Save As through the installed platform services.
tavrix_test(app_shell_services NO_MAIN
    SOURCES ShellServices_test.cpp
    LIBS tavrix_app tavrix_kit_testmain Qt6::Widgets
    TIMEOUT 120)
add_dependencies(app_shell_services tavrix_startup_images)
