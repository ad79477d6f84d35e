# Record forms and listings of the PLU list tables.
target_sources(models_sharp750_forms PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750PluListsForms.h
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750PluListsListings.h
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750PluListsListings.cpp
)
