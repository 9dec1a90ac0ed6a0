// Linked into every test program: a fixed text that W() could not convert whole fails the program, so an
// unencodable character in a literal never reaches the student as "?" unnoticed.
#include "platform/cp1251.h"

#include <gtest/gtest.h>

namespace {

class FixedTextsCheck : public ::testing::Environment {
 public:
  void TearDown() override {
    for (const std::string& text : lesson::cp1251::TakeUnencodableTexts())
      ADD_FAILURE() << "a fixed text holds a character Windows-1251 lacks: \"" << text << "\"";
  }
};

[[maybe_unused]] ::testing::Environment* const kCheck = ::testing::AddGlobalTestEnvironment(new FixedTextsCheck);

}  // namespace
