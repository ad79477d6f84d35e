# The 750 report base and the reports.
target_sources(models_sharp750 PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EcrRptSharp750.h ${CMAKE_CURRENT_LIST_DIR}/EcrRptSharp750.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcrRptSharp750Fncl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcrRptSharp750Dept.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcrRptSharp750Hourly.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcrRptSharp750Items.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcrRptSharp750People.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcrRptSharp750Checks.cpp
)
