# The department, item, T-LOG, GLU, key capture, customer sales and server reports.
add_project_test(NAME test_models_sharp600_morereports
  SOURCES Sharp600TestSupport.h Sharp600TestSupport.cpp
          reports/Rpt600MoreSupport.h reports/Rpt600MoreSupport.cpp
          reports/DeptItemRpt600Test.cpp reports/LogCheckRpt600Test.cpp
  LIBS models_sharp600 core_framework_allpolls_sharp ecr_sim test_sharp_model)
# The printouts, printed offscreen to a PDF file and read back as text lines.
add_project_test(NAME test_models_sharp600_moreprintouts
  SOURCES Sharp600TestSupport.h Sharp600TestSupport.cpp
          reports/Rpt600MoreSupport.h reports/Rpt600MoreSupport.cpp
          reports/Printout600Test.cpp
  LIBS models_sharp600_forms core_framework_allpolls_sharp ecr_sim test_sharp_forms
  GUI)
