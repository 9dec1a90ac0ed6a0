# Compile options shared by every target of the project (lesson_compile_options; the name keeps it apart
# from the teacher's tool lesson-settings).
add_library(lesson_compile_options INTERFACE)
target_compile_features(lesson_compile_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(lesson_compile_options INTERFACE -Wall -Wextra -Wpedantic)
if(LESSON_WERROR)
  target_compile_options(lesson_compile_options INTERFACE -Werror)
endif()
if(LESSON_SANITIZE)
  target_compile_options(lesson_compile_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(lesson_compile_options INTERFACE -fsanitize=address,undefined)
endif()
if(LESSON_BUILD_FUZZERS)
  # Every library is instrumented for the fuzz targets' coverage; the targets themselves link libFuzzer.
  target_compile_options(lesson_compile_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                   -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(lesson_compile_options INTERFACE -fsanitize=address,undefined)
endif()
