#pragma once
// Small helpers the windows use to build their controls and read theme values.

#include "cp1251.h"
#include "numbers.h"
#include "toolkit.h"

#include <memory>
#include <string>
#include <vector>

namespace lesson {

// "Name(i)": the name of element i of a control array.
inline std::string Element(const char* array, int i) { return std::string(array) + "(" + std::to_string(i) + ")"; }

// Owns a window's controls and menu items.
class ControlOwner {
 public:
  template <typename C, typename... Args>
  C* Make(Args&&... args) {
    auto c = std::make_unique<C>(std::forward<Args>(args)...);
    C* raw = c.get();
    controls_.push_back(std::move(c));
    return raw;
  }
  tk::MenuItem* Menu(std::string name, std::string caption) {
    menus_.push_back(std::make_unique<tk::MenuItem>(std::move(name), std::move(caption)));
    return menus_.back().get();
  }

 private:
  std::vector<std::unique_ptr<tk::Control>> controls_;
  std::vector<std::unique_ptr<tk::MenuItem>> menus_;
};

// A theme colour read strictly as a 32-bit colour value; false when the entry is not a number.
inline bool ThemeColour(const std::string& entry, Colour& colour) {
  double value = 0;
  if (!StrictNumber(entry, value)) return false;
  colour = ToInt32(value);
  return true;
}

}  // namespace lesson
