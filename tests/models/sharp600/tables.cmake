# The further 600 programming tables.
add_project_test(NAME test_models_sharp600_tables
  SOURCES Sharp600TestSupport.h Sharp600TestSupport.cpp tables/TablesTestSupport.h
          tables/ServerTaxTest.cpp tables/GrandTotalsTest.cpp tables/DeptDynUpcTest.cpp tables/KeysTextsTest.cpp tables/KeyboardLogoTest.cpp
          tables/PluMenuLimitsTest.cpp
  LIBS models_sharp600 test_sharp_model)

add_project_test(NAME test_models_sharp600_tables_forms
  SOURCES Sharp600TestSupport.h Sharp600TestSupport.cpp tables/TablesTestSupport.h tables/FormsTest.cpp
  LIBS models_sharp600_forms test_sharp_forms
  GUI)

add_project_test(NAME test_models_sharp600_tables_plu_forms
  SOURCES Sharp600TestSupport.h Sharp600TestSupport.cpp tables/TablesTestSupport.h tables/PluFormsTest.cpp
  LIBS models_sharp600_forms platform_ui_testing test_sharp_forms
  GUI)

add_project_test(NAME test_models_sharp600_tables_key_forms
  SOURCES Sharp600TestSupport.h Sharp600TestSupport.cpp tables/TablesTestSupport.h tables/KeyFormsTest.cpp
  LIBS models_sharp600_forms platform_ui_testing test_sharp_forms
  GUI)
