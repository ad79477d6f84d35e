# The PLU grid, record form and listing, the sale-list form, the recipe table's record form and listing.
target_sources(models_sharp750_forms PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750PluForms.h
  ${CMAKE_CURRENT_LIST_DIR}/EcrPrgSharp750PluGrd.h
  ${CMAKE_CURRENT_LIST_DIR}/EcrPrgSharp750PluGrd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcrPrgSharp750PluFm.h
  ${CMAKE_CURRENT_LIST_DIR}/EcrPrgSharp750PluFm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcrPrgSharp750PluQr.h
  ${CMAKE_CURRENT_LIST_DIR}/EcrPrgSharp750PluQr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EcrPrgSharp750PLUSaleFm.h
  ${CMAKE_CURRENT_LIST_DIR}/EcrPrgSharp750PLUSaleFm.cpp)
