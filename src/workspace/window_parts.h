#pragma once
// What the windows use to own their controls.

#include "cp1251.h"
#include "numbers.h"
#include "toolkit.h"

#include <memory>
#include <string>
#include <vector>

namespace lesson {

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

}  // namespace lesson
