# The Output Manager, its directory browser and the copy dialog, run headless through the kit's
# test driver over data objects made by real engine runs and imports.
tavrix_test(output_manager NO_MAIN
  SOURCES OutputManager_test.cpp OutputManagerSlots_test.cpp CopyHostile_test.cpp FolderPath_test.cpp
          ../calc/CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_output tavrix_calc csolver tavrix_kit_testmain TIMEOUT 300)
target_compile_definitions(output_manager PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
if(TARGET tavrix_startup_images)
  add_dependencies(output_manager tavrix_startup_images)
endif()
# Model > Output Manager through the main frame.
tavrix_test(output_manager_menu NO_MAIN
  SOURCES OutputManagerMenu_test.cpp ../calc/CalcFixtures.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_app csolver tavrix_kit_testmain TIMEOUT 120)
target_compile_definitions(output_manager_menu PRIVATE TAVRIX_SYSTEM_PYTHON="${TAVRIX_SYSTEM_PYTHON}")
if(TARGET tavrix_startup_images)
  add_dependencies(output_manager_menu tavrix_startup_images)
endif()
