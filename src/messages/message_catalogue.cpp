#include "messages/message_catalogue.h"

#include "platform/cp1251.h"

#include <string_view>
#include <utility>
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
    {5,
     false,
     {"Файлът с отговорите %1 не можа да бъде записан.", "Ако излезете сега, въведените отговори ще бъдат загубени.",
      "Да изляза ли въпреки това?"},
     Style::Ask},
};

const Entry kWorkspace[] = {
    {2, false, {"Да премина ли към друга задача?"}, Style::Ask},
    {3, false, {"Задачата е с повишена трудност! ", "Смятате ли, че ще се справите?"}, Style::Ask},
    {5,
     false,
     {"Отговорът не можа да бъде записан във файла %1.",
      "Отговорът остава в полето за отговор и можете да опитате отново."},
     Style::Stop},
    {6,
     false,
     {"За тази задача няма решение на автора, което да бъде записано.", "Файлът %1 остава непроменен."},
     Style::Stop},
    {7,
     false,
     {"Решението на автора не можа да бъде записано във файла %1.",
      "Решението остава в полето за решение и можете да опитате отново."},
     Style::Stop},
};

// Where a text names its file.
constexpr std::string_view kFileMark = "%1";

template <std::size_t N>
MessageAnswer Show(Platform& platform, const Entry (&catalogue)[N], std::uint8_t code, std::string_view fileName) {
  for (const Entry& entry : catalogue) {
    if (entry.code != code) continue;
    std::string text = entry.codeLine ? std::to_string(code) : "";
    bool first = !entry.codeLine;
    for (const std::string_view line : entry.lines) {
      if (!first) text += "\r\n";
      std::string encoded = W(line);
      if (const auto mark = encoded.find(kFileMark); mark != std::string::npos)
        encoded.replace(mark, kFileMark.size(), fileName);
      text += encoded;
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
    return platform.ShowMessageBox(request) == MessageAnswer::Yes ? MessageAnswer::Yes : MessageAnswer::No;
  }
  return MessageAnswer::No;
}

}  // namespace

std::string MessageTitle() { return W("Електронен урок"); }

MessageAnswer Greska_Otgowor1(Platform& platform, std::uint8_t code) { return Show(platform, kMainWindow, code, {}); }

MessageAnswer Greska_Otgowor2(Platform& platform, std::uint8_t code) { return Show(platform, kWorkspace, code, {}); }

MessageAnswer Greska_Otgowor1File(Platform& platform, std::uint8_t code, std::string_view fileName) {
  return Show(platform, kMainWindow, code, fileName);
}

MessageAnswer Greska_Otgowor2File(Platform& platform, std::uint8_t code, std::string_view fileName) {
  return Show(platform, kWorkspace, code, fileName);
}

}  // namespace lesson
