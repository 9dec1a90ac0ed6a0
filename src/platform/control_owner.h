#pragma once
// What a window uses to own its controls and menu items.

#include "platform/toolkit.h"

#include <memory>
#include <string>
#include <vector>

namespace lesson {

// Owns a window's controls and menu items; they live as long as the window that holds the owner.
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
