# The text window: the line index, the file behind the view (lines, clipboard text, copies,
# printed pages), and the window with its buttons under the kit's test driver.
tavrix_test(widgets_text_lines
  SOURCES TextFileViewLines_test.cpp
  LIBS tavrix_widgets)

tavrix_test(widgets_text_window
  SOURCES
    TextWindow_test.cpp
  LIBS tavrix_widgets tavrix_kit_testmain NO_MAIN TIMEOUT 120)

tavrix_benchmark(widgets_text_lines_benchmark
  SOURCES TextFileViewLines_benchmark.cpp
  LIBS tavrix_widgets)
