# Compile settings shared by every target of the project.
add_library(lesson_settings INTERFACE)
target_compile_features(lesson_settings INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(lesson_settings INTERFACE -Wall -Wextra -Wpedantic)
if(LESSON_WERROR)
  target_compile_options(lesson_settings INTERFACE -Werror)
endif()
if(LESSON_SANITIZE)
  target_compile_options(lesson_settings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(lesson_settings INTERFACE -fsanitize=address,undefined)
endif()
