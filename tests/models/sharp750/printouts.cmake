# The report printouts, printed offscreen to a PDF file and read back as text lines.
add_project_test(NAME test_models_sharp750_printouts
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp
          reports/Rpt750TestSupport.h reports/Rpt750TestSupport.cpp
          printouts/PrintoutFixture.h printouts/PrintoutFixture.cpp
          printouts/PrintoutLayoutTest.cpp printouts/TLogEmplTimPrintoutTest.cpp
  LIBS models_sharp750_forms core_framework_allpolls_sharp ecr_sim test_sharp_forms
  GUI)
target_compile_definitions(test_models_sharp750_printouts PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_printouts tblscn)
