# The report option dialogs, driven offscreen, and the report printouts, printed
# to a PDF file and read back as text lines.
add_project_test(NAME test_models_sharp3300_reportsforms
  SOURCES ../Sharp3300TestSupport.h ../Sharp3300TestSupport.cpp Sharp3300ReportsFormsTest.cpp
  LIBS models_sharp3300_forms core_framework_allpolls_sharp test_sharp_forms GUI)
