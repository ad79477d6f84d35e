# add_project_test(NAME name SOURCES ... LIBS ... [GUI])
# One GoogleTest executable per folder, labelled with its folder, linking the test support and
# the engine fixture (tests/support). The test main (tests/support) points the engine folder and
# the XDG folders into a fresh temporary folder and runs Qt on its offscreen platform.
# Each case runs in a process of its own, and the whole executable runs once more as one process
# (test "<name>.whole", label "whole"), so that a test leaving behind what it installed fails there.
function(add_project_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE test_support_gui_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE test_support_main)
  endif()
  target_link_libraries(${T_NAME} PRIVATE test_support test_engine ${T_LIBS} GTest::gtest GTest::gmock)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${folder}"
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ECRPOLL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
               TIMEOUT 300)
  add_test(NAME ${T_NAME}.whole COMMAND ${T_NAME})
  set_tests_properties(${T_NAME}.whole PROPERTIES
    LABELS "${folder};whole"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ECRPOLL_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
    TIMEOUT 900)
endfunction()
include(GoogleTest)
