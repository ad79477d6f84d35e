# PLU list tables: condiments, linked and set PLUs, mix and match, PLU menus, auto keys.
target_sources(models_sharp750 PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sharp750PluLists.h
)
