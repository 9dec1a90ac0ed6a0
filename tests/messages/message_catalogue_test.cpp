/*
 * Checks the two message catalogues, Greska_Otgowor1 and Greska_Otgowor2, against a scripted
 * platform that records each message box and replies with prepared answers. One table of entries
 * drives the tests of texts, styles and answers. Separate tests cover the Wayland note, an added
 * last line and codes that have no message. A box's answer is reduced to Yes or No, so callers can
 * treat whatever is not Yes as No.
 */
#include "messages/message_catalogue.h"

#include "platform/cp1251.h"
#include "support/scripted_platform.h"
#include "support/text_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lesson {
namespace {

// The line break goes in front of each line but the first, so the text has no break at its end.
// For {"1", "a"} the result is 1, CR LF, a.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  bool first = true;
  for (const auto line : lines) {
    if (!first) text += "\r\n";
    text += W(line);
    first = false;
  }
  return text;
}

using Catalogue = std::function<MessageAnswer(Platform&, std::uint8_t)>;

// One expected box. The question flag alone decides the expected style: a question has Yes and No
// buttons, no icon and No as default, and any other entry has an Ok button and the critical icon.
struct Entry {
  const char* name;
  Catalogue catalogue;
  std::uint8_t code;
  std::string text;
  bool question;
};

const Catalogue kMain = Greska_Otgowor1;
const Catalogue kWorkspace = Greska_Otgowor2;

// The table is built at the first call and shared by the tests that walk through it, so it must
// stay constant.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries{
      {"main 1", kMain, 1,
       Lines({"1", "Липсва съответстващ конфигурационен файл  ",
              "Моля, копирайте изпълнимия и коректния конфигурационен файл", "в основната директория на урока "}),
       false},
      {"main 2", kMain, 2, W("Желаете ли изход от урока?"), true},
      {"main 3", kMain, 3,
       Lines({"3", "Използваният конфигурационен файл е некоректен!",
              "Кодът на несъответствие е: ", "Моля, минете през режим Настройка."}),
       false},
      {"workspace 2", kWorkspace, 2, W("Да премина ли към друга задача?"), true},
      {"workspace 3", kWorkspace, 3, Lines({"Задачата е с повишена трудност! ", "Смятате ли, че ще се справите?"}),
       true},
  };
  return entries;
}

TEST(MessageCatalogueTest, EveryEntryShowsItsTextTitleAndStyle) {
  for (const Entry& e : Entries()) {
    SCOPED_TRACE(e.name);
    ScriptedPlatform platform;
    // An answer is prepared even for boxes with only an Ok button; this test ignores the result
    // and looks just at the recorded request.
    platform.answers = {MessageAnswer::No};
    e.catalogue(platform, e.code);
    ASSERT_EQ(platform.shown.size(), 1u);
    const MessageBoxRequest& box = platform.shown[0];
    EXPECT_EQ(box.title, W("Електронен урок"));
    EXPECT_EQ(box.text, e.text);
    EXPECT_EQ(box.buttons, e.question ? MessageButtons::YesNo : MessageButtons::Ok);
    EXPECT_EQ(box.icon, e.question ? MessageIcon::None : MessageIcon::Critical);
    EXPECT_EQ(box.defaultButton, e.question ? MessageAnswer::No : MessageAnswer::Ok);
  }
}

TEST(MessageCatalogueTest, OnlyYesGivesYes) {
  for (const Entry& e : Entries()) {
    SCOPED_TRACE(e.name);
    // Each entry gets only the answers its buttons can give. Ok on a fault box must come back as
    // No, which keeps a mere acknowledgement from passing for consent.
    const std::vector<MessageAnswer> answers =
        e.question ? std::vector{MessageAnswer::Yes, MessageAnswer::No} : std::vector{MessageAnswer::Ok};
    for (const MessageAnswer answer : answers) {
      ScriptedPlatform platform;
      platform.answers = {answer};
      EXPECT_EQ(e.catalogue(platform, e.code), answer == MessageAnswer::Yes ? MessageAnswer::Yes : MessageAnswer::No);
    }
  }
}

TEST(MessageCatalogueTest, TheWaylandNoteSaysWhatMayNotWorkAndWhatToDo) {
  ScriptedPlatform platform;
  // No answer is scripted here, and the result must still be No.
  EXPECT_EQ(Greska_Otgowor1(platform, message::kWaylandWithoutX), MessageAnswer::No);
  ASSERT_EQ(platform.shown.size(), 1u);
  const MessageBoxRequest& box = platform.shown[0];
  EXPECT_EQ(box.text, W("Урокът работи на работен плот Wayland без X сървър.\r\n"
                        "Тук той може да не успее да изпразва буфера за обмен, така че копираното в другите "
                        "програми може да бъде поставено в урока.\r\n"
                        "За да работи урокът изцяло, влезте в сесия с X, например „GNOME on Xorg“, или "
                        "инсталирайте XWayland (пакетът xwayland)."));
  EXPECT_EQ(box.buttons, MessageButtons::Ok);
  EXPECT_EQ(box.icon, MessageIcon::None);  // news, not a fault
}

TEST(MessageCatalogueTest, MissingFileMessageHasFourLines) {
  ScriptedPlatform platform;
  Greska_Otgowor1(platform, 1);
  ASSERT_EQ(platform.shown.size(), 1u);
  const std::string& text = platform.shown[0].text;
  const std::vector<std::string> lines = testing::SplitCrLf(text);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[1].substr(lines[1].size() - 2), "  ");
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);  // no bare line feeds
}

TEST(MessageCatalogueTest, AGivenLastLineIsAddedWholeAndLeftOutWhenThereIsNone) {
  const struct {
    std::uint8_t code;
    const char* line;
    std::size_t lines;
  } cases[] = {{1, "", 4}, {1, "where it was looked for", 5}, {3, "", 4}, {3, "the file read", 5}, {7, "why", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.line);
    ScriptedPlatform platform;
    EXPECT_EQ(Greska_Otgowor1Text(platform, c.code, c.line), MessageAnswer::No);
    ASSERT_EQ(platform.shown.size(), 1u);
    const std::vector<std::string> lines = testing::SplitCrLf(platform.shown[0].text);
    ASSERT_EQ(lines.size(), c.lines);
    if (*c.line) {
      EXPECT_EQ(lines.back(), c.line);
    }
    EXPECT_EQ(platform.shown[0].icon, MessageIcon::Critical);
  }
}

// The same numbers mean different things in the two catalogues: 1 has a message in the main one
// but none in the workspace one. A code without a message must neither open an empty box nor
// answer Yes.
TEST(MessageCatalogueTest, UnknownCodesShowNothing) {
  const struct {
    Catalogue catalogue;
    std::uint8_t code;
  } cases[] = {{kMain, 0}, {kMain, 4}, {kMain, 255}, {kWorkspace, 0}, {kWorkspace, 1}, {kWorkspace, 4}};
  for (const auto& c : cases) {
    ScriptedPlatform platform;
    EXPECT_EQ(c.catalogue(platform, c.code), MessageAnswer::No) << int(c.code);
    EXPECT_TRUE(platform.shown.empty()) << int(c.code);
  }
}

}  // namespace
}  // namespace lesson
