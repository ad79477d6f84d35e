# The PLU list tables.
add_project_test(NAME test_models_sharp750_plulists
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp
          plulists/PluListsFixture.h plulists/PluListsFixture.cpp plulists/PluListsLayoutTest.cpp
  LIBS models_sharp750 test_sharp_model)
target_compile_definitions(test_models_sharp750_plulists PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_plulists tblscn)
# Their record forms and listings, offscreen.
add_project_test(NAME test_models_sharp750_plulists_forms
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp
          plulists/PluListsFixture.h plulists/PluListsFixture.cpp plulists/PluListsFormsTest.cpp
  LIBS models_sharp750_forms test_sharp_forms GUI)
target_compile_definitions(test_models_sharp750_plulists_forms PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_plulists_forms tblscn)
