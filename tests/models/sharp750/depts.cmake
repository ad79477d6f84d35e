# Departments, direct keys, employees, printers and servers: tables, forms and listings.
add_project_test(NAME test_models_sharp750_depts
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp depts/DeptsTableTest.cpp
  LIBS models_sharp750 test_sharp_model)
target_compile_definitions(test_models_sharp750_depts PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_depts tblscn)

add_project_test(NAME test_models_sharp750_depts_forms
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp depts/DeptsFormsTest.cpp
  LIBS models_sharp750_forms test_sharp_forms
  GUI)
target_compile_definitions(test_models_sharp750_depts_forms PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_depts_forms tblscn)
