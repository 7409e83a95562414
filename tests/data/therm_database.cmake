# The thermodynamic database built through the table kit, and its build tool.
if(TARGET tavrix_thermbuild)
  tavrix_test(data_therm_database
    SOURCES ThermDatabase_test.cpp ThermBuild_test.cpp ThermTables.cpp
    LIBS tavrix_thermbuild)
  add_dependencies(data_therm_database tavrix_therm_database)
endif()
