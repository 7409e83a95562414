# The printer stand-ins: PDF printers, the print dialog and the modeless cancel dialog.
tavrix_test(platform_printer SOURCES Printer_test.cpp LIBS tavrix_platform Qt6::Widgets NO_MAIN)
