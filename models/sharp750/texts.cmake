# Text and code tables, ingredients and the tax table.
target_sources(models_sharp750 PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750Texts.h
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750IngrdntTax.cpp
)
