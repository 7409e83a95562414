# The Component Information dialog over the component table.
tavrix_test(editors_component_info
  SOURCES ComponentInfoDialog_test.cpp
  LIBS tavrix_editors tavrix_kit_testmain NO_MAIN TIMEOUT 120)
