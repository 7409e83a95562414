# The guided road through the AutoPilot's real windows, headless, with the engine's run.
tavrix_test(app_autopilot_road NO_MAIN
    SOURCES AutoPilotRoad_test.cpp
    LIBS tavrix_app tavrix_kit_testmain TIMEOUT 120)
foreach(given tavrix_therm_database tavrix_startup_images csolver)
  if(TARGET ${given})
    add_dependencies(app_autopilot_road ${given})
  endif()
endforeach()
