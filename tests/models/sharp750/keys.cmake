# The preset, function-key and keyboard tables and their forms.
add_project_test(NAME test_models_sharp750_keys
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp keys/KeysTestSupport.h
          keys/PresetTest.cpp keys/FuncKeysTest.cpp keys/KeyboardTest.cpp
  LIBS models_sharp750 test_sharp_model)
target_compile_definitions(test_models_sharp750_keys PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_keys tblscn)

add_project_test(NAME test_models_sharp750_keys_forms
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp keys/KeysTestSupport.h keys/KeysFormsTest.cpp
          keys/KeyboardFormsTest.cpp
  LIBS models_sharp750_forms test_sharp_forms
  GUI)
target_compile_definitions(test_models_sharp750_keys_forms PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_keys_forms tblscn)
