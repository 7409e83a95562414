# The Calculation Wizard: its chemistry without windows, its pages run headless through the kit's
# test driver over the generated database, and problems set with it solved by the engine.
tavrix_test(editors_wizard_chemistry
  SOURCES WizardChemistry_test.cpp
  LIBS tavrix_editors)
tavrix_test(editors_wizard NO_MAIN
  SOURCES CalculationWizard_test.cpp SolidsMover_test.cpp
  LIBS tavrix_editors tavrix_kit_testmain)
tavrix_test_needs(editors_wizard tavrix_therm_database tavrix_startup_images)
tavrix_test(editors_wizard_engine NO_MAIN
  SOURCES WizardEngine_test.cpp ../engine/SolveHelper.cpp ../engine/EngineTestSupport.cpp
  LIBS tavrix_editors tavrix_calc tavrix_kit_testmain csolver_internal)
tavrix_test_needs(editors_wizard_engine tavrix_therm_database tavrix_startup_images)
