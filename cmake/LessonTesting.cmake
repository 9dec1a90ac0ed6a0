# How the project's tests are declared. Every test belongs to exactly one layer, its label, so that one
# layer runs alone (ctest -L qt), and carries a time limit, so that a hung test fails instead of
# stalling the run:
#   unit         logic on the toolkit model, no display, no Qt
#   qt           the Qt adapter on the offscreen platform
#   real-window  the real program under Xvfb with a window manager
#   content      the lesson's texts, pictures and programs
set(LESSON_TEST_LABELS unit qt real-window content)
# Seconds a single test may take, by label, unless the test names its own TIMEOUT.
set(LESSON_TEST_TIMEOUT_unit 60)
set(LESSON_TEST_TIMEOUT_qt 120)
set(LESSON_TEST_TIMEOUT_real-window 300)
set(LESSON_TEST_TIMEOUT_content 300)

find_package(GTest REQUIRED)
include(GoogleTest)

# The label and time limit of a test: LABEL defaults to unit, TIMEOUT to the label's limit.
function(lesson_test_label_and_timeout out_label out_timeout label timeout)
  if(NOT label)
    set(label unit)
  endif()
  if(NOT label IN_LIST LESSON_TEST_LABELS)
    message(FATAL_ERROR "Test label \"${label}\" is not one of: ${LESSON_TEST_LABELS}")
  endif()
  if(NOT timeout)
    set(timeout ${LESSON_TEST_TIMEOUT_${label}})
  endif()
  set(${out_label} ${label} PARENT_SCOPE)
  set(${out_timeout} ${timeout} PARENT_SCOPE)
endfunction()

# A GoogleTest executable: lesson_test(NAME SOURCES... LIBS... [LABELS unit|qt|real-window|content]
# [TIMEOUT seconds] [OWN_MAIN]). Each of its cases becomes a CTest test with that label and limit.
function(lesson_test name)
  cmake_parse_arguments(T "OWN_MAIN" "LABELS;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(T_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lesson_test(${name}): unexpected ${T_UNPARSED_ARGUMENTS} (one label per test)")
  endif()
  lesson_test_label_and_timeout(label timeout "${T_LABELS}" "${T_TIMEOUT}")
  # Every test program also fails when a fixed text did not convert to Windows-1251 (W() keeps it).
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fixed_texts_check.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support platform GTest::gtest lesson_compile_options)
  if(NOT T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE LESSON_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                             LESSON_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${label} TIMEOUT ${timeout})
endfunction()

# A test that is a command rather than a GoogleTest case (a script, a program run under Xvfb):
# lesson_add_test(NAME name COMMAND command... [LABELS ...] [TIMEOUT seconds]
#                 [WORKING_DIRECTORY dir] [ENVIRONMENT VAR=value...]).
# A plain add_test() works too when set_tests_properties() gives it LABELS and TIMEOUT; the test
# EveryTestHasLabelAndTimeout (tests/check_test_labels.cmake) fails for one without them.
function(lesson_add_test)
  cmake_parse_arguments(T "" "NAME;LABELS;TIMEOUT;WORKING_DIRECTORY" "COMMAND;ENVIRONMENT" ${ARGN})
  if(NOT T_NAME OR NOT T_COMMAND OR T_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "lesson_add_test needs NAME and COMMAND, and takes one label")
  endif()
  lesson_test_label_and_timeout(label timeout "${T_LABELS}" "${T_TIMEOUT}")
  if(T_WORKING_DIRECTORY)
    add_test(NAME ${T_NAME} COMMAND ${T_COMMAND} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_COMMAND})
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${label} TIMEOUT ${timeout})
  if(T_ENVIRONMENT)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
endfunction()

