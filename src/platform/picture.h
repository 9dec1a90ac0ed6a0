#pragma once
// A picture as the lesson keeps it: the bytes of a JPEG or GIF image, shared between its holders.

#include <memory>
#include <string>
#include <string_view>

namespace lesson::tk {

// Copying a picture between boxes shares it, so two boxes can be tested for holding the same picture;
// an empty box holds nullptr.
struct PictureData {
  std::string format;      // "jpeg" or "gif"
  std::string_view bytes;  // the image as embedded in the program, which holds it for its whole run
};
using Picture = std::shared_ptr<const PictureData>;

}  // namespace lesson::tk
