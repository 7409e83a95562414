# The common file dialogs and the clipboard, and the shell's use of them: the text window's
# Clip Board and File > Save As through the installed platform services.
tavrix_test(platform_dialogs NO_MAIN
    SOURCES FileDialog_test.cpp
    LIBS tavrix_platform tavrix_kit_testmain Qt6::Widgets
    TIMEOUT 60)

tavrix_test(platform_shell_services NO_MAIN
    SOURCES ShellServices_test.cpp
    LIBS tavrix_app tavrix_kit_testmain Qt6::Widgets
    TIMEOUT 120)
add_dependencies(platform_shell_services tavrix_startup_images)
