# The grid tables, their cell records and the slider, shown through the kit headless.
tavrix_test(widgets_grid
  SOURCES Grid_test.cpp
  LIBS tavrix_widgets tavrix_kit_testmain Qt6::Widgets NO_MAIN TIMEOUT 60)
