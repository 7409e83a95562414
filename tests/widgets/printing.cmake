# Printer support: the printer from the print dialog and the cancel dialog of a printout.
tavrix_test(widgets_printing
  SOURCES PrinterSupport_test.cpp
  LIBS tavrix_widgets tavrix_kit_testmain NO_MAIN TIMEOUT 120)
