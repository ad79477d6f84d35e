# The text and code tables, ingredients and the tax table.
add_project_test(NAME test_models_sharp750_texts
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp
          texts/TextsFixture.h texts/TextsFixture.cpp texts/TextsLayoutTest.cpp texts/TextsBlocksTest.cpp
  LIBS models_sharp750 test_sharp_model)
target_compile_definitions(test_models_sharp750_texts PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_texts tblscn)
# Their record forms and listings, offscreen.
add_project_test(NAME test_models_sharp750_texts_forms
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp
          texts/TextsFixture.h texts/TextsFixture.cpp texts/TextsFormsTest.cpp texts/TaxFormTest.cpp
  LIBS models_sharp750_forms test_sharp_forms GUI)
target_compile_definitions(test_models_sharp750_texts_forms PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_texts_forms tblscn)
