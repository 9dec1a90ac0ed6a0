#pragma once
// The whole program's C locale set, for a test's span, to one that writes numbers with a decimal comma,
// as a desktop in Bulgarian does; the earlier locale comes back at the end.

#include <clocale>
#include <string>

namespace lesson::testing {

class CommaLocale {
 public:
  CommaLocale() : before_(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"bg_BG.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8"})
      if (std::setlocale(LC_ALL, name)) {
        name_ = name;
        return;
      }
  }
  ~CommaLocale() { std::setlocale(LC_ALL, before_.c_str()); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  // The locale now set, or nullptr when none with a decimal comma is installed.
  const char* name() const { return name_; }
  static constexpr const char* kMissing =
      "no locale with a decimal comma is installed (scripts/install-deps.sh test makes bg_BG.UTF-8)";

 private:
  std::string before_;
  const char* name_ = nullptr;
};

}  // namespace lesson::testing
