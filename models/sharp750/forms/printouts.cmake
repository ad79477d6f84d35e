# The report printouts: the layouts as data, the check, T-LOG and employee-time printouts.
target_sources(models_sharp750_forms PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750PrintoutsForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750Printouts.h ${CMAKE_CURRENT_LIST_DIR}/Sharp750Printouts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750CheckPrintouts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcrRptSharp750TLogQr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcrRptSharp750EmplTimQr.h ${CMAKE_CURRENT_LIST_DIR}/EcrRptSharp750EmplTimQr.cpp
)
