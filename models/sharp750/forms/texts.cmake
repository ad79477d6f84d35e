# Record forms and listings of the text and code tables, the ingredient table
# and the tax table.
target_sources(models_sharp750_forms PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750TextsForms.h
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750TextsListings.h
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750TextsListings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750TaxForms.h
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750TaxForms.cpp
)
