tavrix_test(kit_events_test
  SOURCES EventQueue_test.cpp WindowManager_test.cpp KitObjects_test.cpp KitControls_test.cpp KitKeyboard_test.cpp KitFocus_test.cpp KitWindowFrame_test.cpp KitFieldCheck_test.cpp KitTableKeys_test.cpp KitDesktopKeys_test.cpp KitText_test.cpp
  LIBS tavrix_kit tavrix_kit_testmain Qt6::Widgets NO_MAIN TIMEOUT 120)

tavrix_test(kit_demo_test
  SOURCES Demo_test.cpp
  LIBS tavrix_kit tavrix_kit_testmain NO_MAIN TIMEOUT 120)

tavrix_test(kit_storage_test
  SOURCES ImageStorage_test.cpp DeviceContext_test.cpp
  LIBS tavrix_kit tavrix_kit_testmain NO_MAIN TIMEOUT 60)
