# The drawing library: devices and drivers, lines and clipping, the stroke font, axis scaling,
# axes, hatching and symbols; the picture sheets (PNG and a printed PDF); and its benchmark.
tavrix_test(vgl_tests
  SOURCES
    Device_test.cpp
    Lines_test.cpp
    Text_test.cpp
    Scale_test.cpp
    Axes_test.cpp
    Hatch_test.cpp
  LIBS tavrix_vgl
  TIMEOUT 120)

tavrix_test(vgl_sheets NO_MAIN
  SOURCES Sheets_test.cpp
  LIBS tavrix_vgl Qt6::Gui Qt6::PrintSupport
  TIMEOUT 120)

tavrix_benchmark(vgl_benchmark SOURCES Vgl_benchmark.cpp LIBS tavrix_vgl)

tavrix_test(vgl_screen NO_MAIN
  SOURCES Screen_test.cpp
  LIBS tavrix_vgl tavrix_kit tavrix_kit_testmain Qt6::Widgets
  TIMEOUT 60)
