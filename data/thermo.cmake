# The component list goes to the Storage Path seed; the thermodynamic
# database therm.dbf with its index therm.cdx is built into the Application
# Path from the generated species table (see therm/README.md).

configure_file(${CMAKE_CURRENT_LIST_DIR}/comp.dat ${TAVRIX_STORAGE_SEED_DIR}/comp.dat COPYONLY)

if(TARGET tavrix-thermbuild)
  add_custom_command(
    OUTPUT ${TAVRIX_APPLICATION_DIR}/therm.dbf ${TAVRIX_APPLICATION_DIR}/therm.cdx
    COMMAND tavrix-thermbuild ${CMAKE_CURRENT_LIST_DIR}/therm/species.txt ${TAVRIX_APPLICATION_DIR}/therm.dbf
    DEPENDS tavrix-thermbuild ${CMAKE_CURRENT_LIST_DIR}/therm/species.txt
    COMMENT "Building the thermodynamic database therm.dbf")
  add_custom_target(tavrix_therm_database ALL
    DEPENDS ${TAVRIX_APPLICATION_DIR}/therm.dbf ${TAVRIX_APPLICATION_DIR}/therm.cdx)
endif()
