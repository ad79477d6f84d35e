# Departments, direct keys, employees, printers and servers.
target_sources(models_sharp750 PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Sharp750Depts.h)
