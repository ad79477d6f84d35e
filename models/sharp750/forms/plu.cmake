# The recipe table's record form and listing.
target_sources(models_sharp750_forms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Sharp750PluForms.h)
