# Page printing: one page under two header lines through the printable interface.
tavrix_test(output_page_printing
  SOURCES PrintDocumentWithHeader_test.cpp
  LIBS tavrix_output tavrix_kit_testmain NO_MAIN TIMEOUT 120)
