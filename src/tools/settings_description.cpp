/*
 * Writes lesson settings out as a commented UTF-8 text and reads such a text back into settings.
 * BuiltInSettings draws starting values from the text lists of the store, and Describe prints
 * settings with one line for every key that the reader demands. On the way back ReadDescription
 * starts a fresh Reader, whose Run decodes the bytes, cuts them into lines and hands each
 * remaining "key = value" to ReadLine. Values gather in settings_ and the line of each key in
 * seen_; both are handed out only when no key is missing. Failures travel upward as returned
 * texts, to which Run adds the line number, and the first one ends the reading.
 */
#include "tools/settings_description.h"

#include "config/settings_file.h"
#include "platform/cp1251.h"
#include "platform/numbers.h"
#include "tools/settings_checks.h"
#include "tools/tool_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace lesson::tool {

namespace {

// What each flag switches on, in the teacher's words (UTF-8).
const char* const kFlagComments[kRecordItems] = {
    "списъкът със задачите е достъпен",
    "не се използва",
    "показва се оставащото време на задачата",
    "речникът е достъпен",
    "подсказката се показва, след като изтече времето за изчакване (след „Консултант“ – винаги)",
    "след времето се показва решението на автора на всяка задача, иначе само на първата (с „Консултант“ – винаги)",
    "менюто „Цвят/шрифт“ е достъпно",
    "в „Ниво/Вид на задачи“ ученикът избира задача по нивото на сложност (иначе списъкът е забранен)",
    "„Допълнителен материал“ е достъпен",
    "планът и учебният материал на урока са достъпни",
    "командата „Запис само решение“ записва написаното от ученика във FOS9_NN.TXT",
    "при изход се записва файл с всички отговори",
    "лентата за времето на точката се показва; докато тече, „Задачи/Речник“ е забранено",
    "менюто „Допълнително“ с допълнителните задачи е достъпно",
    "командата „Запис условие+решение“ се показва: условието и написаното от ученика",
    "„Задачи/Речник“ става достъпно след всяка изгледана точка (иначе след целия план)",
    "планът остава достъпен, докато тече времето на избраната точка",
    "отново избрана точка продължава с оставащото си време (иначе започва отначало)",
    "лентата за напредъка по плана; „Държавни образователни изисквания“; „Цел на урока“ само заедно с 21",
    "„Продължителност на урока“; „Междупредметни връзки“ само заедно с 22",
    "„Цел на урока“ само заедно с 19; „Вътрешнопредметни връзки“ само заедно с 23",
    "„Междупредметни връзки“ само заедно с 20; „Необходими пособия“",
    "„Вътрешнопредметни връзки“ само заедно с 21; „Ход на урока“",
    "менютата „Фокус“ са достъпни",
    "преди задача с повишена трудност ученикът се пита дали ще се справи",
    "в „Ниво/Вид на задачи“ ученикът избира задача по вида на решението (иначе списъкът е забранен)",
    "не се използва",
    "не се използва",
    "не се използва",
    "не се използва",
    "текстовете на задачите се дешифрират преди показване; само за уроци с шифровани задачи",
    "не се използва",
    "не се използва",
    "не се използва",
    "не се използва",
    "не се използва",
    "не се използва",
    "не се използва",
    "не се използва",
    "не се използва",
};

// Where the comments line up, counted in bytes of the setting: "version = 96" has 12, so 22 blanks
// follow it.
constexpr std::size_t kCommentColumn = 34;

// A setting that reaches the comment column or runs past it still gets one blank before the "#".
// An empty comment leaves neither a "#" nor trailing blanks.
void AddLine(std::string& out, const std::string& setting, std::string_view comment) {
  out += setting;
  if (!comment.empty()) {
    out += std::string(setting.size() < kCommentColumn ? kCommentColumn - setting.size() : 1, ' ');
    out += "# ";
    out += comment;
  }
  out += '\n';
}

// Only exactly 1 takes the singular: 21 takes `many`, as Bulgarian counts.
std::string Counted(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Entry 0 is left out of the count because it is a heading and no item: Describe prints entry 0 of
// the plan as the lesson's name and numbers the points from 1.
int ItemsOf(const StringList& list) { return list.count() - 1; }

// The store keeps these numbers as text, while the fields they go to have 16 bits.
std::int16_t Int16Of(const std::string& text) { return ToInt16(LeadingNumber(text)); }

// The digits of a date text such as "2009/10/28" read as one number; 0 when there are none or too many.
std::int32_t DateNumber(const std::string& text) {
  // The sum is wider than the result and is tested after each digit, so it stops long before it
  // could overflow itself. Separators are skipped and the order of the digits stays: "2009/10/28"
  // gives 20091028, but "28.10.2009" would give 28102009.
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') continue;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  }
  return static_cast<std::int32_t>(value);
}

// ---- Reading -------------------------------------------------------------------------------------

std::string_view Trim(std::string_view text) {
  // The result is a view into the caller's text, not a copy, so it must not outlive that text.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Both ends belong to the range. They are long long so that the 16-bit and 32-bit limits can be
// compared with a parsed value before it is narrowed.
struct Range {
  long long low, high;
};
constexpr Range kInt16{std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};
constexpr Range kInt32{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
constexpr Range kItemNumber{1, kRecordItems};
constexpr Range kFlagValue{0, 1};

// Reads a whole number within `range`; the error text otherwise.
std::variant<long long, std::string> Number(std::string_view text, Range range) {
  // from_chars skips no blanks, hence the Trim, and takes no leading "+", so "+5" is refused.
  text = Trim(text);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // This test comes before the range test. "5:00" or "12.5" stops before its end and is no whole
  // number, whereas a row of digits too long for long long is consumed to its end and so gets the
  // message about the limits.
  if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size())
    return Quoted(Shown(text)) + " не е цяло число";
  if (error == std::errc::result_out_of_range || value < range.low || value > range.high)
    return "стойността " + Shown(text) + " е извън границите от " + std::to_string(range.low) + " до " +
           std::to_string(range.high);
  return value;
}

// Good for one text only: settings_ and seen_ fill up during Run and are not cleared, so a second
// Run on the same object would report its first key as given twice.
class Reader {
 public:
  std::variant<ParsedDescription, DescriptionError> Run(std::string_view bytes) {
    // `decoded` owns the characters that every view below points into, so it has to live until Run
    // returns.
    const DescriptionText decoded = DescriptionFromBytes(bytes);
    if (decoded.error) return DescriptionError{0, *decoded.error};
    const std::string_view text = decoded.utf8;
    int line = 0;
    std::size_t start = 0;
    while (start < text.size()) {
      ++line;
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view content = text.substr(start, end - start);
      start = end + 1;
      // The carriage return of a Windows line end is dropped before the test for control
      // characters sees the line.
      if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
      // Tested before the comment is cut off, so a control character behind a "#" is refused as
      // well.
      if (const auto control = FirstControl(content)) {
        const unsigned char c = static_cast<unsigned char>(content[*control]);
        return DescriptionError{
            line, std::string(c == 0 ? "редът съдържа нулев байт (NUL)" : "редът съдържа управляващ знак") + " " +
                      Shown(content.substr(*control, 1)) + "; допустими са само видими знаци и табулация"};
      }
      // The first "#" ends the content wherever it stands; there is no way to quote it, so a value
      // cannot contain one.
      if (const std::size_t hash = content.find('#'); hash != std::string_view::npos) content = content.substr(0, hash);
      content = Trim(content);
      if (content.empty()) continue;
      if (auto error = ReadLine(content, line)) return DescriptionError{line, *error};
    }
    // Missing keys can only be known after the last line, since the lines may come in any order.
    // The first one missing in the order of AllKeys is reported.
    for (const std::string& key : AllKeys())
      if (!seen_.contains(key))
        return DescriptionError{0, "липсва ред за " + Quoted(key) +
                                       "; описанието трябва да има ред за всеки ключ: цяло описание дава "
                                       "„lesson-settings template“ (или „lesson-settings show FOS9.UFG“ за "
                                       "записан файл), в което се променят само нужните редове"};
    return ParsedDescription{settings_, seen_};
  }

 private:
  // Five single keys and three families of 40 make 125. The spelling must equal the names that
  // ReadLine puts into seen_, with one blank and no leading zero, or a key that was given would
  // count as missing.
  static std::vector<std::string> AllKeys() {
    std::vector<std::string> keys{"lesson-code", "version", "date", "tasks-kept", "tasks-listed"};
    for (const char* family : {"task", "point", "flag"})
      for (int k = 1; k <= kRecordItems; ++k) keys.push_back(std::string(family) + " " + std::to_string(k));
    return keys;
  }

  // Reads one line that is already trimmed and free of comments. Nothing returned means success; a
  // text is the reason for refusal. The key is checked and recorded first, and then the value goes
  // to the reader that fits the key.
  std::optional<std::string> ReadLine(std::string_view content, int line) {
    // The first "=" divides the line, so a later one belongs to the value.
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) return "липсва знакът „=“ между ключа и стойността";
    const std::string_view key = Trim(content.substr(0, equals));
    const std::string_view value = Trim(content.substr(equals + 1));

    // A key is a word, or a word and an item number.
    std::string_view word = key;
    std::optional<long long> item;
    if (const std::size_t space = key.find_first_of(" \t"); space != std::string_view::npos) {
      word = key.substr(0, space);
      if (word != "task" && word != "point" && word != "flag") return Unknown(key);
      const auto number = Number(key.substr(space + 1), kItemNumber);
      if (const auto* error = std::get_if<std::string>(&number))
        return "номерът на " +
               std::string(word == "task"    ? "задачата"
                           : word == "point" ? "точката"
                                             : "флага") +
               ": " + *error;
      item = std::get<long long>(number);
    }
    // The name is rebuilt from the parsed number, so different spellings meet in one key: "task
    // 03" becomes "task 3" and collides with an earlier "task 3".
    const std::string name = item ? std::string(word) + " " + std::to_string(*item) : std::string(word);
    if (!item && (word == "task" || word == "point" || word == "flag")) return "след " + Quoted(word) + " липсва номер";

    // A repeated key is refused even when both lines give the same value, so that neither line
    // silently wins.
    if (const auto earlier = seen_.find(name); earlier != seen_.end())
      return Quoted(name) + " е зададен втори път (първо на ред " + std::to_string(earlier->second) + ")";
    seen_[name] = line;

    if (name == "lesson-code") return ReadCode(value);
    if (name == "version") return Store(value, kInt32, settings_.version);
    if (name == "date") {
      // The one rule of the window's date field: the caption shows the date as ГГГГММДД.
      const auto date = DateValue(value);
      if (!date) return DateProblem(Shown(value));
      settings_.date = *date;
      return std::nullopt;
    }
    if (name == "tasks-kept") return Store(value, kInt32, settings_.tasksKept);
    if (name == "tasks-listed") return Store(value, kInt32, settings_.tasksListed);
    // Only keys with a number may pass here, which makes reading *item below valid. Their word is
    // task, point or flag, because any other word with a number was refused above.
    if (!item) return Unknown(key);
    // kItemNumber has already limited the number to 1 to 40, so the index lies between 0 and 39.
    const std::size_t index = static_cast<std::size_t>(*item - 1);
    if (word == "flag") {
      // The value passes through a number first, so the flag itself is set only once 0 or 1 is
      // confirmed.
      std::int32_t on = 0;
      if (auto error = Store(value, kFlagValue, on)) return "флагът може да бъде само 0 или 1: " + *error;
      settings_.flags[index] = on == 1;
      return std::nullopt;
    }
    if (word == "point") return Store(value, kInt16, settings_.pointFactors[index]);
    return ReadTask(value, settings_.tasks[index]);
  }

  // "непознат ключ", with the nearest known key when the word looks like a slip.
  static std::string Unknown(std::string_view key) {
    std::string message = "непознат ключ " + Quoted(Shown(key));
    const std::size_t space = key.find_first_of(" \t");
    // When the key has no blank, `space` is npos and substr gives the whole key.
    const std::string_view word = key.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : key.substr(space);
    const std::vector<std::string> words{"lesson-code",  "version", "date",  "tasks-kept",
                                         "tasks-listed", "task",    "point", "flag"};
    // The number typed after a family word is carried into the suggestion: if "task" is the
    // nearest word to "tsk", the key "tsk 3" is answered with "task 3". Behind any other suggested
    // word the rest is dropped.
    if (const auto nearest = Nearest(word, words)) {
      std::string suggestion = *nearest;
      const bool family = suggestion == "task" || suggestion == "point" || suggestion == "flag";
      if (family && !Trim(rest).empty()) suggestion += " " + std::string(Trim(rest));
      message += " (може би " + Quoted(Shown(suggestion)) + ")";
    }
    return message;
  }

  // The target stays untouched when the text is refused. `range` must fit into Int, because the
  // cast that follows does not check again.
  template <typename Int>
  static std::optional<std::string> Store(std::string_view text, Range range, Int& target) {
    const auto number = Number(text, range);
    if (const auto* error = std::get_if<std::string>(&number)) return *error;
    target = static_cast<Int>(std::get<long long>(number));
    return std::nullopt;
  }

  // The length is measured after the conversion to Windows-1251, where a character takes one byte.
  // A Cyrillic letter takes two in UTF-8, so measuring `value` itself would refuse codes that fit
  // the record.
  std::optional<std::string> ReadCode(std::string_view value) {
    if (value.empty()) return "кодът на урока е празен";
    const auto encoded = cp1251::FromUtf8(value);
    if (encoded.firstBad) return "кодът на урока съдържа знак, който не може да се запише в Windows-1251";
    if (encoded.text.size() > static_cast<std::size_t>(kRecordTextBytes))
      return "кодът на урока е по-дълъг от " + std::to_string(kRecordTextBytes) + " знака";
    settings_.lessonCode = encoded.text;
    return std::nullopt;
  }

  // What to write instead of a clock typed as minutes and seconds ("5:00").
  static std::string SecondsHint(std::string_view clock) {
    // sscanf needs a terminated string, which a view does not promise. The extra %c catches
    // anything behind the seconds: "5:00" matches two fields and gives the example 300, while
    // "5:00:10" matches three and gets only the general advice, as does "5:75".
    const std::string typed(Trim(clock));
    unsigned minutes = 0, seconds = 0;
    char end = 0;
    std::string example;
    if (std::sscanf(typed.c_str(), "%u:%u%c", &minutes, &seconds, &end) == 2 && seconds < 60)
      example = " (" + typed + " е " + std::to_string(minutes * 60 + seconds) + ")";
    return ": в описанието hint и time са цели секунди" + example +
           ", при ниво 2 делени на 10, а при ниво от 3 до 9 – на 1000; минути и секунди приема прозорецът "
           "(lesson-settings edit)";
  }

  // "level 1, hint 5, time 20", the three parts in any order.
  static std::optional<std::string> ReadTask(std::string_view value, TaskSettings& task) {
    // Each round takes the text up to the next comma, so "level 1, hint 5, time 20" needs three.
    // The marks notice a part given twice or left out. A comma at the end leaves an empty part,
    // which is refused as unknown. Parts read before an error are already stored in `task`, but
    // Run then returns only the error.
    bool level = false, hint = false, time = false;
    while (true) {
      const std::size_t comma = value.find(',');
      const std::string_view part = Trim(value.substr(0, comma));
      const std::size_t space = part.find_first_of(" \t");
      const std::string_view name = part.substr(0, space);
      const std::string_view number = space == std::string_view::npos ? std::string_view() : part.substr(space + 1);
      bool* given = name == "level" ? &level : name == "hint" ? &hint : name == "time" ? &time : nullptr;
      if (!given) return "непозната част на задачата " + Quoted(Shown(part)) + " (очакват се level, hint и time)";
      if (*given) return Quoted(name) + " е зададено два пъти за една задача";
      *given = true;
      std::int16_t& target = name == "level" ? task.level : name == "hint" ? task.hint : task.time;
      if (auto error = Store(number, kInt16, target)) {
        // The window takes times as a clock shows them; the description takes the file's numbers.
        if (name != "level" && number.find(':') != std::string_view::npos) *error += SecondsHint(number);
        return Quoted(name) + ": " + *error;
      }
      if (comma == std::string_view::npos) break;
      value = value.substr(comma + 1);
    }
    if (!level || !hint || !time) return "задачата трябва да има level, hint и time";
    return std::nullopt;
  }

  // Holds values only for the keys read so far; it leaves the class only after the check for
  // missing keys.
  LessonSettings settings_;
  std::map<std::string, int> seen_;  // key, line
};

}  // namespace

// A number outside 1 to 40 gives an empty text instead of reading beyond the table.
const char* FlagComment(int k) { return k >= 1 && k <= kRecordItems ? kFlagComments[k - 1] : ""; }

// The store holds texts, so each number is taken from the start of its entry. The entries for
// tasks count from 1 and the settings from 0, hence the t - 1.
LessonSettings BuiltInSettings(const LessonStore& store) {
  LessonSettings settings;
  settings.lessonCode = store.LessonCode();
  settings.version = ToInt32(LeadingNumber(store.List_Ur[3].at(service::kVersion)));
  settings.date = DateNumber(store.List_Ur[3].at(service::kReleaseDate));
  // Only tasks with a statement are worth keeping: labels beyond them would list empty tasks.
  settings.tasksKept = TasksWithStatement(store);
  settings.tasksListed = ToInt32(LeadingNumber(store.Uslowie_L[0].at(0)));
  for (int t = 1; t <= kRecordItems; ++t) {
    // The values go in by position as level, hint and time. Since all three have 16 bits, a
    // changed order of the members would mix them up without a compile error.
    settings.tasks[t - 1] = {Int16Of(store.Wremena[4].at(t)), Int16Of(store.Wremena[0].at(t)),
                             Int16Of(store.Wremena[1].at(t))};
    settings.pointFactors[t - 1] = kDefaultPointFactor;
  }
  return settings;  // every flag off
}

// What stands behind a "#" is only for the teacher; the settings must be spelled exactly as
// ReadLine expects them. A key dropped here or added only to AllKeys would make the reader refuse
// this text as incomplete.
std::string Describe(const LessonSettings& settings, const LessonStore& store) {
  const std::string code = cp1251::ToUtf8(settings.lessonCode);
  std::string out;
  out += "# Настройки на електронния урок " + Quoted(cp1251::ToUtf8(store.Plan_Tavin[0].at(0))) + ".\n";
  out += "# Променете стойностите след знака „=“ и запишете файла с настройки с командата\n";
  out += "#     lesson-settings write ОПИСАНИЕ " + cp1251::ToUtf8(store.LessonCode()) + ".UFG\n";
  out += "# Знакът „#“ започва бележка, която продължава до края на реда.\n\n";

  AddLine(out, "lesson-code = " + code, "файлът важи само за урок с този код");
  AddLine(out, "version = " + std::to_string(settings.version), "версията, умножена по 100; вижда се в заглавието");
  AddLine(out, "date = " + std::to_string(settings.date), "датата, която заглавието показва след „от“: ГГГГММДД");
  AddLine(out, "tasks-kept = " + std::to_string(settings.tasksKept),
          "колко задачи остават в урока; следващите се премахват");
  AddLine(out, "tasks-listed = " + std::to_string(settings.tasksListed),
          "колко задачи има в списъка отначало (до 40); другите са допълнителни");

  out += "\n# Задачи: ниво на сложност (от 0 до 9), време до подсказката (hint) и време за отговор (time).\n";
  out += "# Времената са в секунди при ниво 0 или 1; при ниво 2 програмата ги умножава по 10,\n";
  out += "# а при ниво от 3 до 9 – по 1000. Задачите след броя в tasks-kept не се използват.\n";
  for (int t = 1; t <= kRecordItems; ++t) {
    const TaskSettings& task = settings.tasks[t - 1];
    AddLine(out,
            "task " + std::to_string(t) + " = level " + std::to_string(task.level) + ", hint " +
                std::to_string(task.hint) + ", time " + std::to_string(task.time),
            "");
  }

  // The plan may have fewer points than the 40 the record holds, and this count separates the
  // lines with a real point from the rest.
  const int points = ItemsOf(store.Plan_Tavin[0]);
  out += "\n# Точки от плана: колко секунди за разглеждане се дават на всеки 100 знака от текста на точката.\n";
  {
    long long plan = 0;
    bool uniform = true;
    // The second condition guards against a plan that names more points than there are texts. Text
    // k belongs to factor k - 1.
    for (int k = 1; k <= points && static_cast<std::size_t>(k) < store.Podtochki.size(); ++k) {
      plan += PointSeconds(static_cast<long long>(store.Podtochki[k].size()), settings.pointFactors[k - 1]);
      // Comparing each factor with the first is enough to learn whether all are equal. A plan
      // without points counts as uniform, with a total of 0.
      uniform = uniform && settings.pointFactors[k - 1] == settings.pointFactors[0];
    }
    out += "# " +
           (uniform ? "Тук всяка точка има " + std::to_string(settings.pointFactors[0]) + " секунди на 100 знака"
                    : std::string("Тук точките имат различни множители")) +
           "; целият план се разглежда за " + std::to_string(plan / 60) + " мин " + std::to_string(plan % 60) + " с.";
  }
  // Entry 1 is read without a further test, so at least one point must exist.
  if (points > 0) {
    double shortest = LeadingNumber(store.Wremena[2].at(1)), longest = shortest;
    for (int k = 2; k <= points; ++k) {
      shortest = std::min(shortest, LeadingNumber(store.Wremena[2].at(k)));
      longest = std::max(longest, LeadingNumber(store.Wremena[2].at(k)));
    }
    out += "\n# Без файл с настройки урокът дава на точка от " + DecimalText(shortest) + " до " + DecimalText(longest) +
           " секунди;\n# толкова кратки времена не се получават с цял множител при текстове с хиляди знаци.";
  }
  out += "\n";
  for (int k = 1; k <= kRecordItems; ++k) {
    const std::string setting = "point " + std::to_string(k) + " = " + std::to_string(settings.pointFactors[k - 1]);
    // Points outside the plan still get their line, because the reader asks for all 40.
    if (k > points || static_cast<std::size_t>(k) >= store.Podtochki.size()) {
      AddLine(out, setting, "точката не е в плана на урока");
      continue;
    }
    const long long characters = static_cast<long long>(store.Podtochki[k].size());
    // The factor is seconds per 100 characters, with 2 seconds added: 4000 characters at factor 25
    // give 4000 * 25 / 100 + 2 = 1002. Dividing as double keeps the fraction until the conversion
    // to 16 bits.
    const double seconds = static_cast<double>(characters * settings.pointFactors[k - 1]) / 100.0 + 2.0;
    AddLine(out, setting,
            Counted(characters, "знак", "знака") + ": " + Counted(ToInt16(seconds), "секунда", "секунди"));
  }

  out += "\n# Разрешения: 1 – включено, 0 – изключено. Някои елементи от менюто „Информация за урока“\n";
  out += "# зависят от два флага и са достъпни само когато и двата са 1.\n";
  for (int k = 1; k <= kRecordItems; ++k)
    AddLine(out, "flag " + std::to_string(k) + " = " + (settings.flags[k - 1] ? "1" : "0"), kFlagComments[k - 1]);
  return out;
}

// Each call makes its own Reader, so no keys of an earlier text remain in seen_.
std::variant<ParsedDescription, DescriptionError> ReadDescription(std::string_view text) { return Reader().Run(text); }

// For callers that need no line numbers: the same reading, with the map of lines dropped.
std::variant<LessonSettings, DescriptionError> ParseDescription(std::string_view text) {
  auto read = ReadDescription(text);
  if (auto* error = std::get_if<DescriptionError>(&read)) return *error;
  return std::get<ParsedDescription>(read).settings;
}

}  // namespace lesson::tool
