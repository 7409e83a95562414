# Page printing: one page under two header lines through the printable interface.
tavrix_test(widgets_page_printing
  SOURCES PrintDocumentWithHeader_test.cpp
  LIBS tavrix_widgets tavrix_kit_testmain NO_MAIN TIMEOUT 120)
