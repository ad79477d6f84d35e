# The transaction-log report: its table and the decoding of each record type.
add_project_test(NAME test_models_sharp750_tlog
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp
          reports/Rpt750TestSupport.h reports/Rpt750TestSupport.cpp
          tlog/TLogDecodeTest.cpp
  LIBS models_sharp750 core_framework_allpolls_sharp ecr_sim test_sharp_model)
target_compile_definitions(test_models_sharp750_tlog PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_tlog tblscn)
