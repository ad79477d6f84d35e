# The transaction-log report and the printing step of the reports that title
# their printout with their own name.
target_sources(models_sharp750 PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EcrRptSharp750TLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750RptPrint.h ${CMAKE_CURRENT_LIST_DIR}/Sharp750RptPrint.cpp
)
