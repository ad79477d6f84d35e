# The further 600 programming tables.
add_project_test(NAME test_models_sharp600_tables
  SOURCES Sharp600TestSupport.h Sharp600TestSupport.cpp tables/TablesTestSupport.h
          tables/ServerTaxTest.cpp tables/GrandTotalsTest.cpp tables/DeptDynUpcTest.cpp tables/KeysTextsTest.cpp tables/KeyboardLogoTest.cpp
  LIBS models_sharp600)
target_compile_definitions(test_models_sharp600_tables PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp600_tables tblscn)

add_project_test(NAME test_models_sharp600_tables_forms
  SOURCES Sharp600TestSupport.h Sharp600TestSupport.cpp tables/TablesTestSupport.h tables/FormsTest.cpp
  LIBS models_sharp600_forms
  GUI)
target_compile_definitions(test_models_sharp600_tables_forms PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp600_tables_forms tblscn)

add_project_test(NAME test_models_sharp600_tables_plu_forms
  SOURCES Sharp600TestSupport.h Sharp600TestSupport.cpp tables/TablesTestSupport.h tables/PluFormsTest.cpp
  LIBS models_sharp600_forms platform_ui_testing
  GUI)
target_compile_definitions(test_models_sharp600_tables_plu_forms PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp600_tables_plu_forms tblscn)

add_project_test(NAME test_models_sharp600_tables_key_forms
  SOURCES Sharp600TestSupport.h Sharp600TestSupport.cpp tables/TablesTestSupport.h tables/KeyFormsTest.cpp
  LIBS models_sharp600_forms platform_ui_testing
  GUI)
target_compile_definitions(test_models_sharp600_tables_key_forms PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp600_tables_key_forms tblscn)
