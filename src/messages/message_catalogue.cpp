#include "message_catalogue.h"

#include "cp1251.h"

#include <string_view>
#include <vector>

namespace lesson {

namespace {

enum class Style { Stop, Ask };

struct Entry {
  std::uint8_t code;
  bool codeLine;                        // the text starts with the code's digits on a line of their own
  std::vector<std::string_view> lines;  // UTF-8
  Style style;
};

const Entry kMainWindow[] = {
    {1,
     true,
     {"Липсва съответстващ конфигурационен файл  ", "Моля, копирайте изпълнимия и коректния конфигурационен файл",
      "в основната директория на урока "},
     Style::Stop},
    {2, false, {"Желаете ли изход от урока?"}, Style::Ask},
    {3,
     true,
     {"Използваният конфигурационния файл е некоректен!",
      "Кодът на несъответствие е: ", "Моля, минете през режим Настройка."},
     Style::Stop},
};

const Entry kWorkspace[] = {
    {2, false, {"Да премина ли към друга задача?"}, Style::Ask},
    {3, false, {"Задачата е с повишена трудност! ", "Смятате ли, че ще се справите?"}, Style::Ask},
};

template <std::size_t N>
std::string Show(Platform& platform, const Entry (&catalogue)[N], std::uint8_t code) {
  for (const Entry& entry : catalogue) {
    if (entry.code != code) continue;
    std::string text = entry.codeLine ? std::to_string(code) : "";
    bool first = !entry.codeLine;
    for (const std::string_view line : entry.lines) {
      if (!first) text += "\r\n";
      text += cp1251::FromUtf8(line).text;
      first = false;
    }
    MessageBoxRequest request;
    request.title = MessageTitle();
    request.text = std::move(text);
    if (entry.style == Style::Stop) {
      request.buttons = MessageButtons::Ok;
      request.icon = MessageIcon::Critical;
      request.defaultButton = MessageAnswer::Ok;
    } else {
      request.buttons = MessageButtons::YesNo;
      request.icon = MessageIcon::None;
      request.defaultButton = MessageAnswer::No;
    }
    return platform.ShowMessageBox(request) == MessageAnswer::Yes ? "Yes" : "No";
  }
  return "No";
}

}  // namespace

std::string MessageTitle() { return cp1251::FromUtf8("Електронен урок").text; }

std::string Greska_Otgowor1(Platform& platform, std::uint8_t code) { return Show(platform, kMainWindow, code); }

std::string Greska_Otgowor2(Platform& platform, std::uint8_t code) { return Show(platform, kWorkspace, code); }

}  // namespace lesson
