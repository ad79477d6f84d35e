# The department, item, T-LOG, GLU, key capture, customer sales and server reports.
target_sources(models_sharp600 PRIVATE
  Sharp600RptPrint.h Sharp600RptPrint.cpp
  EcrRptSharp600Depts.h EcrRptSharp600Depts.cpp
  EcrRptSharp600Items.h EcrRptSharp600Items.cpp
  EcrRptSharp600TLog.h EcrRptSharp600TLog.cpp
  EcrRptSharp600Checks.h EcrRptSharp600Checks.cpp
  EcrRptSharp600People.h EcrRptSharp600People.cpp
)
