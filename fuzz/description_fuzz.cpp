// A description of the settings as the tool's write reads it: UTF-8 or UTF-16, any bytes.
#include "tools/settings_description.h"
#include "tools/tool_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const lesson::tool::DescriptionText text = lesson::tool::DescriptionFromBytes(bytes);
  if (!text.error) lesson::tool::ReadDescription(text.utf8);
  lesson::tool::Shown(bytes, 200);
  return 0;
}
