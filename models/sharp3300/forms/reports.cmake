# The report option dialogs and printouts.
target_sources(models_sharp3300_forms PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sharp3300ReportOptForms.h ${CMAKE_CURRENT_LIST_DIR}/Sharp3300ReportOptForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sharp3300Printouts.h ${CMAKE_CURRENT_LIST_DIR}/Sharp3300Printouts.cpp)
