# The graphics: smoothing and spline, plot data, renderers and the windows.
tavrix_test(graphics_smoothing
  SOURCES CurveSmoothing_test.cpp
  LIBS tavrix_graphics
  TIMEOUT 60)
