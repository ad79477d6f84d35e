# Record forms and listings of the text and code tables and of the ingredient table.
target_sources(models_sharp750_forms PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750TextsForms.h
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750TextsListings.h
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750TextsListings.cpp
)
