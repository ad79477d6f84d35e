# The date-time, inline preset, grand-total, Z-counter and system-parameter tables.
add_project_test(NAME test_models_sharp750_system
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp system/SystemTestSupport.h
          system/DateTimeInlineTest.cpp system/GrandTotalsTest.cpp system/SrvTest.cpp
  LIBS models_sharp750 polling test_sharp_model)
target_compile_definitions(test_models_sharp750_system PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_system tblscn)

add_project_test(NAME test_models_sharp750_system_forms
  SOURCES Sharp750TestSupport.h Sharp750TestSupport.cpp system/SystemTestSupport.h system/FormsTest.cpp
          system/FileAllocQrTest.cpp
  LIBS models_sharp750_forms test_sharp_model test_file_alloc test_listings
  GUI)
target_compile_definitions(test_models_sharp750_system_forms PRIVATE TBLSCN_DIR="$<TARGET_FILE_DIR:tblscn>")
add_dependencies(test_models_sharp750_system_forms tblscn)
