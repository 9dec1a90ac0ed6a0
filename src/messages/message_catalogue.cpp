/*
 * Builds the text of a numbered message from one of two tables, shows it in a modal box and
 * reduces the reply to Yes or No. The Greska_Otgowor functions differ in the table they pass and
 * in whether they supply a file name, a reason or a whole line; they all end in Show, which finds
 * the entry by its code, fills the marks and takes buttons and icon from the style. Tables and
 * reason phrases are UTF-8 while the box text is Windows-1251, so each part is converted with W
 * before it is joined. No state is kept between calls.
 */
#include "messages/message_catalogue.h"

#include "places/error_reason.h"
#include "platform/cp1251.h"

#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

namespace lesson {

namespace {

// Stop: a fault, with Ok; Ask: a question, Yes or No; Note: news, with Ok.
enum class Style { Stop, Ask, Note };

// The lines are views that own nothing, so they must point at text that lives as long as the
// table, as string literals do.
struct Entry {
  std::uint8_t code;
  bool codeLine;                        // the text starts with the code's digits on a line of their own
  std::vector<std::string_view> lines;  // UTF-8
  Style style;
};

// Entries are found by code and not by position, so gaps in the numbering do no harm; a code must
// be unique within its table, since the first match is shown.
const Entry kMainWindow[] = {
    {1,
     true,
     {"Липсва съответстващ конфигурационен файл  ", "Моля, копирайте изпълнимия и коректния конфигурационен файл",
      "в основната директория на урока ", "%3"},
     Style::Stop},
    {2, false, {"Желаете ли изход от урока?"}, Style::Ask},
    {3,
     true,
     {"Използваният конфигурационен файл е некоректен!",
      "Кодът на несъответствие е: ", "Моля, минете през режим Настройка.", "%3"},
     Style::Stop},
    {5,
     false,
     {"Файлът с отговорите %1 не можа да бъде записан%2.", "Ако излезете сега, въведените отговори ще бъдат загубени.",
      "Да изляза ли въпреки това?"},
     Style::Ask},
    {6,
     false,
     {"Файлът с отговорите не може да бъде записан в папката на урока%2.",
      "Ако излезете сега, въведените отговори ще бъдат загубени.", "Да изляза ли въпреки това?"},
     Style::Ask},
    {7, false, {"%3"}, Style::Stop},
    {8, false, {"Копие на отговорите е предадено в папката на класа %1."}, Style::Note},
    {9,
     false,
     {"Копие на отговорите не можа да бъде предадено в папката на класа%2.",
      "Отговорите остават в папката на урока на този компютър; кажете на учителя."},
     Style::Stop},
    {10,
     false,
     {"Името на файла с отговорите е заето от папка, връзка или друг специален файл, затова отговорите са "
      "записани във файла %1."},
     Style::Note},
    {11,
     false,
     {"Урокът работи на работен плот Wayland без X сървър.",
      "Тук той може да не успее да изпразва буфера за обмен, така че копираното в другите програми може да "
      "бъде поставено в урока.",
      "За да работи урокът изцяло, влезте в сесия с X, например „GNOME on Xorg“, или инсталирайте XWayland "
      "(пакетът xwayland)."},
     Style::Note},
};

// Codes are counted separately from the main window's: 3 is a question here but a fault there, so
// a code only has meaning together with its table.
const Entry kWorkspace[] = {
    {2, false, {"Да премина ли към друга задача?"}, Style::Ask},
    {3, false, {"Задачата е с повишена трудност! ", "Смятате ли, че ще се справите?"}, Style::Ask},
    {5,
     false,
     {"Отговорът не можа да бъде записан във файла %1%2.",
      "Отговорът остава в полето за отговор и можете да опитате отново."},
     Style::Stop},
    {6,
     false,
     {"За тази задача няма решение на автора, което да бъде записано.", "Файлът %1 остава непроменен."},
     Style::Stop},
    {7,
     false,
     {"Решението на автора не можа да бъде записано във файла %1%2.",
      "Решението остава в полето за решение и можете да опитате отново."},
     Style::Stop},
    {8,
     false,
     {"Отговорите не могат да бъдат записани в папката на урока%2.",
      "Можете да решавате задачите, но въведеното ще бъде загубено при изход от урока.",
      "Урокът записва отговорите само в папка на твърд или сменяем диск, в която имате право да пишете."},
     Style::Stop},
};

// Where a text names its file, where the reason of a failure follows it, and a line that the caller
// gives whole (left out when there is none).
constexpr std::string_view kFileMark = "%1";
constexpr std::string_view kReasonMark = "%2";
// This mark must be a table line of its own: Show compares the whole line with it, and inside a
// longer line it would be displayed as it stands.
constexpr std::string_view kLineMark = "%3";

// Replaces only the first occurrence, so a table line can use each mark once; a line without the
// mark stays unchanged.
void Fill(std::string& text, std::string_view mark, std::string_view value) {
  if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
}

template <std::size_t N>
MessageAnswer Show(Platform& platform, const Entry (&catalogue)[N], std::uint8_t code, std::string_view fileName,
                   std::string_view reason = {}, std::string_view line3 = {}) {
  for (const Entry& entry : catalogue) {
    if (entry.code != code) continue;
    // With codeLine the digits count as the first line, so message 1 starts "1", a line break,
    // then its first sentence; otherwise no break precedes the first line.
    std::string text = entry.codeLine ? std::to_string(code) : "";
    bool first = !entry.codeLine;
    for (const std::string_view line : entry.lines) {
      // Skipped before the line break is added, so a missing line leaves no blank one at the end.
      if (line == kLineMark && line3.empty()) continue;
      if (!first) text += "\r\n";
      std::string encoded = W(line);
      // The colon belongs to the reason, so with none the sentence closes directly with its full
      // stop. The reason goes in before the file name, so a "%2" within a file name is left alone.
      Fill(encoded, kReasonMark, reason.empty() ? std::string() : ": " + std::string(reason));
      Fill(encoded, kFileMark, fileName);
      // Set after both fills, so marks that happen to occur in the caller's line are not replaced.
      if (line == kLineMark) encoded = std::string(line3);
      text += encoded;
      first = false;
    }
    MessageBoxRequest request;
    request.title = MessageTitle();
    request.text = std::move(text);
    if (entry.style != Style::Ask) {
      request.buttons = MessageButtons::Ok;
      request.icon = entry.style == Style::Stop ? MessageIcon::Critical : MessageIcon::None;
      request.defaultButton = MessageAnswer::Ok;
    } else {
      request.buttons = MessageButtons::YesNo;
      request.icon = MessageIcon::None;
      // No is preselected because Yes can mean leaving with unsaved answers, as in messages 5 and
      // 6 of the main window.
      request.defaultButton = MessageAnswer::No;
    }
    // Ok and every other result that is not Yes become No, so callers need to test only for Yes.
    return platform.ShowMessageBox(request) == MessageAnswer::Yes ? MessageAnswer::Yes : MessageAnswer::No;
  }
  return MessageAnswer::No;
}

}  // namespace

std::string MessageTitle() { return W("Електронен урок"); }

MessageAnswer Greska_Otgowor1(Platform& platform, std::uint8_t code) { return Show(platform, kMainWindow, code, {}); }

MessageAnswer Greska_Otgowor2(Platform& platform, std::uint8_t code) { return Show(platform, kWorkspace, code, {}); }

// The reason phrase is UTF-8 and is converted here. For WriteError::kOther it is empty and the
// reason mark disappears; messages without that mark, such as 8 and 10, ignore `why`.
MessageAnswer Greska_Otgowor1File(Platform& platform, std::uint8_t code, std::string_view fileName, WriteError why) {
  return Show(platform, kMainWindow, code, fileName, W(WriteErrorReason(why)));
}

MessageAnswer Greska_Otgowor2File(Platform& platform, std::uint8_t code, std::string_view fileName, WriteError why) {
  return Show(platform, kWorkspace, code, fileName, W(WriteErrorReason(why)));
}

MessageAnswer Greska_Otgowor1Because(Platform& platform, std::uint8_t code, std::string_view reason) {
  return Show(platform, kMainWindow, code, {}, reason);
}

// The reason is passed on unconverted, so a phrase from SavingOffReason has to go through W first.
MessageAnswer Greska_Otgowor2Because(Platform& platform, std::uint8_t code, std::string_view reason) {
  return Show(platform, kWorkspace, code, {}, reason);
}

// Message 7 consists of this line alone, so an empty `line` would give a box without text.
MessageAnswer Greska_Otgowor1Text(Platform& platform, std::uint8_t code, std::string_view line) {
  return Show(platform, kMainWindow, code, {}, {}, line);
}

// The phrases start in lower case and call the folder "тя", because they continue a sentence about
// it after a colon.
std::string SavingOffReason(SavingBlock block) {
  switch (block) {
    case SavingBlock::kUnknownDrive:
      return "видът на диска, на който е тя, не може да бъде разпознат";
    case SavingBlock::kNetwork:
      return "тя е в мрежова папка";
    case SavingBlock::kCdRom:
      return "тя е на компактдиск (CD или DVD)";
    case SavingBlock::kRamDisk:
      return "тя е във временна памет (RAM диск), която се изчиства при изключване на компютъра";
    case SavingBlock::kNotWritable:
      return "нямате право да записвате в нея";
    case SavingBlock::kReadOnly:
      return WriteErrorReason(WriteError::kReadOnly);
    case SavingBlock::kNone:
      break;
  }
  return {};
}

std::string WriteErrorReason(WriteError error) {
  switch (error) {
    case WriteError::kNoSpace:
      return "няма място на диска";
    case WriteError::kNoPermission:
      return "нямате право да записвате в тази папка или в този файл";
    case WriteError::kReadOnly:
      return places::ErrorReason(EROFS);
    case WriteError::kNotRegularFile:
      return "името е заето от папка, връзка или друг специален файл";
    case WriteError::kExists:
      return "името е заето от друг файл";
    // Neither value tells a cause, so both fall through to the empty text that makes Show leave
    // the reason out.
    case WriteError::kNone:
    case WriteError::kOther:
      break;
  }
  return {};
}

}  // namespace lesson
