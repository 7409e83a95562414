# The graphics: smoothing and spline, plot data, renderers and the windows.
tavrix_test(graphics_smoothing
  SOURCES CurveSmoothing_test.cpp
  LIBS tavrix_graphics
  TIMEOUT 60)
tavrix_test(graphics_plot_data
  SOURCES PlotData_test.cpp GraphicsFixtures.cpp ../calc/CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_graphics csolver
  TIMEOUT 300)
target_compile_definitions(graphics_plot_data PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
