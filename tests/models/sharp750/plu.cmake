# PLU tables, sale lists and the recipe table.
add_project_test(NAME test_models_sharp750_plu
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp plu/PluTableTest.cpp
  LIBS models_sharp750 test_sharp_model)
target_compile_definitions(test_models_sharp750_plu PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_plu tblscn)

add_project_test(NAME test_models_sharp750_plu_forms
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp plu/PluFormsFixture.h plu/PluFormsTest.cpp plu/PluGridTest.cpp plu/PluRecordFormTest.cpp plu/PluListingTest.cpp plu/PluSaleFormTest.cpp
  LIBS models_sharp750_forms platform_ui_testing test_sharp_forms
  GUI)
target_compile_definitions(test_models_sharp750_plu_forms PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_plu_forms tblscn)
