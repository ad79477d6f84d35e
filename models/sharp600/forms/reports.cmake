# The printouts of the department-group, item, stock, closed-GLU, key capture and customer sales reports.
target_sources(models_sharp600_forms PRIVATE Sharp600ReportPrintouts.h Sharp600ReportPrintouts.cpp)
target_link_libraries(models_sharp600_forms PUBLIC models_sharp750_forms)
