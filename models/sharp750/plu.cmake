# PLU tables, sale lists and the recipe table.
target_sources(models_sharp750 PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Sharp750Plu.h)
