# Forms and listings of the departments, direct keys, employees, printers and servers.
target_sources(models_sharp750_forms PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750DeptsForms.h
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750DeptsListings.h
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750DeptsListings.cpp
)
