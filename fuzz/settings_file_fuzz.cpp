// The lesson's settings file as the lesson reads it at its start: any bytes, any length.
#include "config/settings_file.h"
#include "store/lesson_store.h"
#include "support/memory_files.h"
#include "support/scripted_platform.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lesson::LessonStore store;
  lesson::MemoryFileServices files;
  lesson::ScriptedPlatform platform;
  files.files[lesson::SettingsFileName(store)] = std::string(reinterpret_cast<const char*>(data), size);
  lesson::LoadSettingsFile(store, files, platform);
  return 0;
}
