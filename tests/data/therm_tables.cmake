# Data tests over the generated component list and species table.
tavrix_test(data_therm_tables
  SOURCES ThermTables_test.cpp ComponentList_test.cpp ThermTables.cpp ChemicalFormula.cpp)
