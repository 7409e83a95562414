# The printed page header measured in the PDF it prints into, at several printer resolutions.
tavrix_test(widgets_printed_header
  SOURCES PrintedHeader_test.cpp
  LIBS tavrix_widgets tavrix_kit_testmain Qt6::PrintSupport NO_MAIN TIMEOUT 120)
