# The graphics: smoothing and spline, plot data, renderers and the windows.
tavrix_test(graphics_smoothing
  SOURCES CurveSmoothing_test.cpp
  LIBS tavrix_graphics
  TIMEOUT 60)
tavrix_test(graphics_plot_data
  SOURCES PlotData_test.cpp GraphicsFixtures.cpp ../calc/CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_graphics tavrix_calc csolver
  TIMEOUT 300)
target_compile_definitions(graphics_plot_data PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
tavrix_test(graphics_renderers NO_MAIN
  SOURCES Renderers_test.cpp GraphicsFixtures.cpp ../calc/CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_graphics tavrix_calc csolver Qt6::Gui Qt6::PrintSupport
  TIMEOUT 300)
target_compile_definitions(graphics_renderers PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
# Plotting a 9999-observation object with smoothing (built, never run by ctest).
add_executable(graphics_benchmark
  ${CMAKE_CURRENT_LIST_DIR}/Graphics_benchmark.cpp ${CMAKE_CURRENT_LIST_DIR}/GraphicsFixtures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../calc/CalcFixtures.cpp ${CMAKE_CURRENT_LIST_DIR}/../engine/EngineTestSupport.cpp)
target_link_libraries(graphics_benchmark PRIVATE tavrix_graphics tavrix_calc csolver tavrix_test_support benchmark::benchmark Qt6::Gui)
target_compile_definitions(graphics_benchmark PRIVATE
  TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}" TAVRIX_TESTDATA_DIR="${CMAKE_CURRENT_LIST_DIR}/testdata"
  TAVRIX_BINARY_DIR="${CMAKE_BINARY_DIR}")
tavrix_test(graphics_windows NO_MAIN
  SOURCES GraphWindow_test.cpp
  LIBS tavrix_graphics tavrix_kit tavrix_kit_testmain
  TIMEOUT 120)
if(TARGET tavrix_startup_images)
  add_dependencies(graphics_windows tavrix_startup_images)
endif()
tavrix_test(graphics_manager NO_MAIN
  SOURCES GraphicsManager_test.cpp GraphicsFixtures.cpp ../calc/CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_graphics tavrix_calc csolver tavrix_kit_testmain
  TIMEOUT 300)
target_compile_definitions(graphics_manager PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
# Graph IT from the Output Manager through the main frame, to a printed graph.
tavrix_test(graphics_graph_it NO_MAIN
  SOURCES GraphIt_test.cpp GraphicsFixtures.cpp ../calc/CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_app csolver tavrix_kit_testmain
  TIMEOUT 300)
target_compile_definitions(graphics_graph_it PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
if(TARGET tavrix_startup_images)
  add_dependencies(graphics_graph_it tavrix_startup_images)
endif()
# The plot-data reader on damaged files, and under seeded mutated files.
tavrix_test(graphics_plot_reader
  SOURCES PlotDataReader_test.cpp
  LIBS tavrix_graphics
  TIMEOUT 60)
tavrix_fuzz_test(graphics_plot_data_fuzz
  SOURCES PlotData_fuzz_test.cpp
  LIBS tavrix_graphics)
