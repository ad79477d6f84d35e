# The 750 report option dialogs.
target_sources(models_sharp750_forms PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750ReportOptForms.h ${CMAKE_CURRENT_LIST_DIR}/Sharp750ReportOptForms.cpp)
