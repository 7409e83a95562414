# The report templates of the special reports, copied into the Application Path under their
# exact lower-case names.

file(GLOB tavrix_report_templates CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/reports/*.hxt)
foreach(report_template ${tavrix_report_templates})
  get_filename_component(template_name ${report_template} NAME)
  configure_file(${report_template} ${TAVRIX_APPLICATION_DIR}/${template_name} COPYONLY)
endforeach()
