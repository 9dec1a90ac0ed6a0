# cmake -DSOURCE_DIR=src -P check_layers.cmake
# Fails when a library of src/ includes a header of a library it may not use: each folder uses only
# itself and the layers below it, and app/ (the programs' entry points) is used by none.
cmake_policy(VERSION 3.25)
# Folder, then the folders its files may include besides its own.
set(layers
    "platform|"
    "places|platform"
    "checking|"
    "lesson-content|platform"
    "store|platform lesson-content"
    "messages|platform places"
    "config|platform store messages"
    "appearance|platform store"
    "workspace|platform store config messages"
    "lesson|platform places store config messages appearance workspace"
    "tools|platform places checking store config messages"
    "platform/qt|platform"
    "app|platform places checking store config messages appearance workspace lesson tools platform/qt")
set(faults "")
foreach(entry IN LISTS layers)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 folder)
  list(LENGTH parts n)
  set(allowed ${folder})
  if(n GREATER 1)
    list(GET parts 1 below)
    string(REPLACE " " ";" below "${below}")
    list(APPEND allowed ${below})
  endif()
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
    # platform/qt is a layer of its own inside platform/.
    if(folder STREQUAL "platform" AND relative MATCHES "^platform/qt/")
      continue()
    endif()
    file(STRINGS "${file}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "^#include \"([^\"]+)\"" match "${line}")
      set(header "${CMAKE_MATCH_1}")
      if(NOT header MATCHES "/")
        continue()  # a generated header beside the file
      endif()
      if(header MATCHES "^platform/qt/")
        set(root platform/qt)
      else()
        string(REGEX REPLACE "/.*" "" root "${header}")
      endif()
      if(NOT root IN_LIST allowed)
        string(APPEND faults "\n  ${relative}: includes \"${header}\" (${folder}/ may use: ${allowed})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes against the layers:${faults}")
endif()
