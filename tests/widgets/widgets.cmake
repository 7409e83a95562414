# The shared small widgets: progress gauge, colour panel and the scroll bar of panes.
tavrix_test(widgets_shared
  SOURCES ProgressBar_test.cpp ColorPanel_test.cpp ScrollBarControl_test.cpp
  LIBS tavrix_widgets tavrix_kit_testmain NO_MAIN TIMEOUT 120)
