# The 750 reports: identity, decoding, and a poll end to end against the simulator.
add_project_test(NAME test_models_sharp750_reports
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp
          reports/Rpt750TestSupport.h reports/Rpt750TestSupport.cpp
          reports/Rpt750ConstantsTest.cpp reports/Rpt750DecodeTest.cpp
          reports/Rpt750ItemsPeopleTest.cpp
          reports/Rpt750ChecksTest.cpp
  LIBS models_sharp750 core_framework_allpolls_sharp ecr_sim test_sharp_model)
target_compile_definitions(test_models_sharp750_reports PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_reports tblscn)
add_project_test(NAME test_models_sharp750_reports_link
  SOURCES reports/Rpt750LinkTest.cpp ../../polling/LinkFixture.h
  LIBS models_sharp750 polling ecr_sim platform_comm_testpty core_framework_allpolls_sharp platform_db test_sharp_model)
target_compile_definitions(test_models_sharp750_reports_link PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_reports_link tblscn)

# The 750 report option dialogs, driven offscreen.
add_project_test(NAME test_models_sharp750_reportsforms
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp
          reports/Rpt750TestSupport.h reports/Rpt750TestSupport.cpp
          reportsforms/RptOpt750FormsTest.cpp
  LIBS models_sharp750_forms core_framework_allpolls_sharp ecr_sim test_sharp_forms
  GUI)
target_compile_definitions(test_models_sharp750_reportsforms PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_reportsforms tblscn)
