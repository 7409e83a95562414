# File > Open, File > Save and File > Save As, with the dialogs answered from the platform's
# script.
tavrix_test(app_problemfile_commands
  SOURCES ProblemFileCommands_test.cpp
  LIBS tavrix_app tavrix_kit_testmain NO_MAIN TIMEOUT 120)
