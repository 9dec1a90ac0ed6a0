# cmake -DSOURCE_DIR=... -DWORK_DIR=... -P contact_mailbox_test.cmake
# Which contact mailboxes the build accepts, and that configuring with a bad one stops with its name.
cmake_policy(VERSION 3.25)
include(${SOURCE_DIR}/cmake/ContactMailbox.cmake)
string(ASCII 9 tab)
string(ASCII 10 newline)
string(ASCII 127 delete)
set(accepted "uchitel@uchilishte.example" "otgovori@uchilishte.example" "a+b_c-d.e@x.y" "ученик@училище.bg"
             "two words@x" "it's@x" "a(b)@x" "a=b,c@x" "~x!@x" "a.b")
# One character each, taken one by one: a list cannot carry ";" or "\".
set(refused ";#$\\\"/<>:|?*${tab}${newline}${delete}")
set(failures "")
foreach(value IN LISTS accepted)
  lesson_mailbox_fault("${value}" fault)
  if(fault)
    string(APPEND failures "  \"${value}\" was refused: ${fault}\n")
  endif()
endforeach()
string(LENGTH "${refused}" count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(SUBSTRING "${refused}" ${i} 1 c)
  set(value "uchitel${c}x@uchilishte.example")
  lesson_mailbox_fault("${value}" fault)
  if(NOT fault)
    string(APPEND failures "  \"${value}\" was accepted\n")
  endif()
endforeach()
# Lists cannot hold ";" or an empty entry, so these come one by one.
foreach(value "a;b@x" "" "." "..")
  lesson_mailbox_fault("${value}" fault)
  if(NOT fault)
    string(APPEND failures "  \"${value}\" was accepted\n")
  endif()
endforeach()

# The whole configuration stops on a bad mailbox and names the option.
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -DLESSON_BUILD_QT=OFF -DBUILD_TESTING=OFF
                        "-DLESSON_CONTACT_MAILBOX_2=otgovori;x@uchilishte.example"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${WORK_DIR})
if(status EQUAL 0)
  string(APPEND failures "  configuring with \"otgovori;x@uchilishte.example\" succeeded\n")
elseif(NOT errors MATCHES "LESSON_CONTACT_MAILBOX_2 is \"otgovori;x@uchilishte.example\": it holds \";\"")
  string(APPEND failures "  configuring with a \";\" failed without naming it:\n${errors}\n")
endif()

if(failures)
  message(FATAL_ERROR "Contact mailboxes:\n${failures}")
endif()
