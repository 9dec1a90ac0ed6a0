// The settings editor's behaviour: filling the form, reading it back, checking, opening and saving.

#include "tools/settings_editor.h"

#include "tools/system_install.h"

#include "platform/cp1251.h"
#include "platform/numbers.h"
#include "tools/presets.h"
#include "tools/settings_description.h"
#include "tools/settings_io.h"
#include "tools/tool_text.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>

namespace lesson::tool {

namespace {

// The remainder gets a leading zero below ten, so 65 gives "1 мин 05 с" and 600 gives "10 мин 00
// с". Refresh raises negative values to 0 before they come here.
std::string Clock(long long seconds) {
  const long long rest = seconds % 60;
  return std::to_string(seconds / 60) + (rest >= 0 && rest < 10 ? " мин 0" : " мин ") + std::to_string(rest) + " с";
}

// A whole number typed into a field; nothing when it is not one or lies outside the field.
std::optional<long long> Whole(std::string text, long long low, long long high) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  long long value = 0;
  // from_chars takes a minus but no plus and no leading blank, and it stops at the first character
  // that is not a digit. Comparing `end` with the end of the text is what refuses "12a"; a number
  // too large for long long comes back as an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

// Seconds of a clock typed as minutes and seconds ("20:00", "1:5") or as whole minutes ("20").
std::optional<long long> ClockValue(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  // Whole by itself would accept "-0" and strip the blank in "1: 5"; after this test nothing but
  // digits and colons reaches it.
  if (text.find_first_not_of("0123456789:") != std::string::npos) return std::nullopt;  // no sign, no blank
  const std::size_t colon = text.find(':');
  // Without a colon, substr(0, npos) is the whole text, so "20" is read here as 20 minutes and
  // becomes 1200 seconds below.
  const auto minutes = Whole(text.substr(0, colon), 0, 100000);
  if (!minutes || (colon != std::string::npos && colon == 0)) return std::nullopt;
  if (colon == std::string::npos) return *minutes * 60;
  // The seconds need no leading zero: "1:5" is 65 seconds. "1:60" is out of range, "20:" leaves an
  // empty text, and "1:2:3" leaves "2:3", which Whole refuses at the colon.
  const auto seconds = Whole(text.substr(colon + 1), 0, 59);
  if (!seconds || colon + 1 == text.size()) return std::nullopt;
  return *minutes * 60 + *seconds;
}

// Puts `rows` into a shown list entry by entry, so that the list's view sees the change; entries that
// stay the same are left alone.
void Replace(StringList& shown, const StringList& rows) {
  while (shown.count() > rows.count()) shown.removeLast();
  // Surplus rows are gone by now, so `shown` is no longer than `rows`. Indices past its end go
  // through the same set() call, one at a time and in order, and that is how the list grows.
  for (int k = 0; k < rows.count(); ++k)
    if (k >= shown.count() || shown.at(k) != rows.at(k)) shown.set(k, rows.at(k));
}

// The upper end named in the message about the version; what the field accepts comes from FieldLow
// and FieldHigh.
constexpr long long kInt32High = std::numeric_limits<std::int32_t>::max();

// The values a field's place in the file can hold.
template <typename Int>
constexpr long long FieldLow(const Int&) {
  // The argument serves to deduce the field's type and its value is not used: a 16-bit field gives
  // -32768 here and 32767 from FieldHigh.
  return std::numeric_limits<Int>::min();
}
template <typename Int>
constexpr long long FieldHigh(const Int&) {
  return std::numeric_limits<Int>::max();
}

}  // namespace

// The built-in values are put in place before the file is read, so a missing or unreadable file
// still leaves a complete form. The name is kept in each case, and a later Save goes to it.
void SettingsEditor::Load(const std::string& fileName) {
  fileName_ = fileName;
  opened_.clear();
  typedHints_.clear();
  settings_ = BuiltInSettings(store_);
  // A missing file is an ordinary start and gets a line in the status bar. Other read problems go
  // on to ReadSettingsFile, whose error text is shown in a message box.
  if (read_(fileName, kSettingsFileSize).problem != ReadProblem::kMissing) {
    const auto read = ReadSettingsFile(read_, fileName);
    if (const auto* error = std::get_if<std::string>(&read)) {
      Tell(*error + ". Показани са вградените стойности на урока.");
    } else {
      settings_ = std::get<LessonSettings>(read);
      // Set after a successful read and not before: a file that exists but could not be read stays
      // out of `opened_`, so WriteTo asks before replacing it.
      opened_ = fileName;
    }
  } else {
    statusLabel->caption =
        W("Файлът " + Quoted(Shown(fileName, 80)) + " още не съществува: показани са вградените стойности на урока.");
  }
  // Must come before ShowSettings, because Refresh puts the " *" in the caption from this flag.
  changed_ = false;
  ShowSettings();
}

// Fills the boxes under `showing_`, since FieldEdited reads the whole form back and would
// otherwise copy half-filled boxes into `settings_`. Refresh comes before the selections because
// it creates the rows that are selected; TaskChosen and PointChosen then fill the boxes that
// depend on the selected row.
void SettingsEditor::ShowSettings() {
  showing_ = true;
  codeBox->SetText(settings_.lessonCode);
  versionBox->SetText(std::to_string(settings_.version));
  dateBox->SetText(std::to_string(settings_.date));
  keptBox->SetText(std::to_string(settings_.tasksKept));
  listedBox->SetText(std::to_string(settings_.tasksListed));
  for (int k = 1; k <= kRecordItems; ++k) flagBoxes[k - 1]->checked = settings_.flags[k - 1];
  // Flag 31 can only be switched off in a lesson whose task texts are plain.
  flagBoxes[30]->enabled = facts_.taskTextsEnciphered || settings_.flags[30];
  // The refused texts are overwritten here and by TaskChosen and PointChosen below, so their
  // errors no longer describe anything on the form, and WriteTo would refuse to save while they
  // remain.
  fieldErrors_.clear();
  showing_ = false;
  Refresh();
  if (taskList->selected() < 0) taskList->SetSelected(0);
  TaskChosen();
  if (pointList->selected() < 0 && pointList->count() > 0) pointList->SetSelected(0);
  PointChosen();
}

// Rows count from 0 and tasks from 1; with no row selected (-1) task 1 is shown. FieldEdited works
// out the task in the same way, so the boxes and the task they are written to must stay in step.
void SettingsEditor::TaskChosen() {
  const int t = std::max(0, taskList->selected()) + 1;
  const TaskSettings& task = settings_.tasks[t - 1];
  showing_ = true;
  taskLabel->caption = W("Задача " + std::to_string(t) + ":");
  levelBox->SetText(std::to_string(task.level));
  // Both times are shown in seconds of the student's clock, not in the units of the file;
  // ReadTaskTimes makes the opposite conversion.
  hintBox->SetText(ClockText(HintSeconds(task)));
  timeBox->SetText(ClockText(ClockSeconds(task)));
  showing_ = false;
}

// Uses the same rule as TaskChosen: no selected row means point 1, and `showing_` keeps the filled
// box from being read back as an edit.
void SettingsEditor::PointChosen() {
  const int k = std::max(0, pointList->selected()) + 1;
  showing_ = true;
  pointLabel->caption = W("Точка " + std::to_string(k) + ": секунди на 100 знака");
  factorBox->SetText(std::to_string(settings_.pointFactors[k - 1]));
  showing_ = false;
}

// Each edit reads the whole form again, so the errors and notes are rebuilt from nothing and a
// corrected field loses its message. A refused field keeps its last good value in `settings_`; the
// entry in `fieldErrors_` is what stops WriteTo from saving that older value unnoticed.
void SettingsEditor::FieldEdited(const tk::TextBox* edited) {
  if (showing_) return;
  fieldErrors_.clear();
  fieldNotes_.clear();
  // A field takes what its place in the file can hold; what the lesson can use is checked with the rest
  // of the settings. A text that is no number is refused with the range the lesson allows.
  const auto field = [this](tk::TextBox* box, const std::string& what, long long low, long long high, auto& target) {
    // The limits come from the target's own type, which is why the cast below cannot cut the
    // number. `low` and `high` serve the message alone: 0 kept tasks is stored here and left to
    // the checks, while "abc" is an error at once.
    if (const auto value = Whole(box->text(), FieldLow(target), FieldHigh(target)))
      target = static_cast<std::remove_reference_t<decltype(target)>>(*value);
    else
      fieldErrors_.push_back(what + ": " + Quoted(Shown(cp1251::ToUtf8(box->text()))) + " не е цяло число от " +
                             std::to_string(low) + " до " + std::to_string(high));
  };
  const auto code = cp1251::FromUtf8(cp1251::ToUtf8(codeBox->text()));
  // The length is counted in cp1251 bytes, one for each character, against the room the record has
  // for the text. An empty code or one with a control character is refused too, and the previous
  // code stays in `settings_`.
  if (codeBox->text().empty() || codeBox->text().size() > static_cast<std::size_t>(kRecordTextBytes) ||
      FirstControl(cp1251::ToUtf8(codeBox->text())))
    fieldErrors_.push_back("Кодът на урока трябва да има от 1 до " + std::to_string(kRecordTextBytes) +
                           " видими знака");
  else
    settings_.lessonCode = code.text;
  field(versionBox, "Версията", 0, kInt32High, settings_.version);
  if (const auto date = DateValue(dateBox->text()))
    settings_.date = *date;
  else
    fieldErrors_.push_back("Датата: " + DateProblem(Shown(cp1251::ToUtf8(dateBox->text()))));
  field(keptBox, "Задачите в урока", 1, facts_.tasks, settings_.tasksKept);
  field(listedBox, "Задачите в списъка", 1, kMostListedTasks, settings_.tasksListed);
  const int t = std::max(0, taskList->selected()) + 1;
  TaskSettings& task = settings_.tasks[t - 1];
  const std::string ofTask = " на задача " + std::to_string(t);
  // The level must be read before the times: ReadTaskTimes takes its multiplier from `task.level`,
  // and the old level would scale the typed clocks wrongly.
  field(levelBox, "Нивото" + ofTask, 0, kHighestLevel, task.level);
  ReadTaskTimes(edited, t, task);
  const int k = std::max(0, pointList->selected()) + 1;
  // A point beyond the lesson's plan has no text to measure and counts as 0 characters, which also
  // keeps the index inside the vector.
  const long long characters = k <= static_cast<int>(facts_.pointCharacters.size()) ? facts_.pointCharacters[k - 1] : 0;
  field(factorBox, "Множителят на точка " + std::to_string(k), 1, LargestPointFactor(characters),
        settings_.pointFactors[k - 1]);
  // Set even when a field was refused, so that closing the window or opening another file still
  // asks about what was typed.
  changed_ = true;
  Refresh();
}

// The times of a task are typed as the student's clock shows them; the file holds them divided by the
// level's multiplier (1, 10 or 1000), so a time between two multiples is rounded to the nearer and the
// teacher is told what the student will see.
void SettingsEditor::ReadTaskTimes(const tk::TextBox* edited, int t, TaskSettings& task) {
  const std::string ofTask = " на задача " + std::to_string(t);
  const long long factor = TimeFactor(task.level);
  // Two wordings are enough, for 10 and for 1000: with a multiplier of 1 the typed seconds are
  // stored without rounding and there is nothing to tell.
  const std::string level = "при ниво " + std::to_string(task.level) + " урокът пази времената " +
                            (factor == 10 ? "в десетки секунди" : "в хиляди секунди (по 16:40)");
  // The limit in clock seconds. A value at the limit divides back to LongestTime, so rounding
  // cannot push the stored number past it.
  const long long longest = LongestTime(task.level) * factor;
  const std::string typedTime = cp1251::ToUtf8(timeBox->text());
  if (const auto clock = ClockValue(typedTime); !clock || *clock < 1 || *clock > longest) {
    fieldErrors_.push_back("Времето за отговор" + ofTask + ": " + Quoted(Shown(typedTime)) + " не е време от 0:01 до " +
                           ClockText(longest) + " (минути:секунди или минути)");
  } else {
    // Adding half the multiplier rounds to the nearer unit, with halves going up: at 10, 124
    // seconds are stored as 12 and 125 as 13. Three seconds would round to 0, so the result is
    // raised to 1, the shortest time the file takes from here.
    task.time = static_cast<std::int16_t>(std::max(1LL, (*clock + factor / 2) / factor));
    if (ClockSeconds(task) != *clock)
      fieldNotes_.push_back("времето за отговор" + ofTask + ": " + level + ", затова ученикът ще види " +
                            ClockText(ClockSeconds(task)) + ", а не " + ClockText(*clock));
  }
  // For an edit in another box the hint's text is derived and not read. It is rewritten under
  // `showing_`, because SetText would otherwise start FieldEdited again from inside itself.
  // `typedHints_` is left alone, so HintNotes can still compare with what the teacher typed.
  if (edited != hintBox) {
    // The hint stays where the file puts it; its clock follows the answer time and the level.
    showing_ = true;
    hintBox->SetText(ClockText(HintSeconds(task)));
    showing_ = false;
    return;
  }
  const std::string typedHint = cp1251::ToUtf8(hintBox->text());
  // The earliest clock at which a hint can come, reached with a stored hint of 0. With multiplier
  // 10 and an answer time of 1200 seconds, stored as 120, it is 9 * 120 = 1080 seconds. It depends
  // on `task.time`, so the answer time has to be read first.
  const long long earliest = (factor - 1) * task.time;  // the lesson compares with the unscaled time
  const auto hint = ClockValue(typedHint);
  // The upper limit is the clock of the largest hint the record takes, so the division below gives
  // at most kLongestTaskValue. A time before `earliest` is not an error: it is moved and explained
  // by HintNotes.
  if (!hint || *hint > earliest + kLongestTaskValue * factor) {
    fieldErrors_.push_back("Времето до подсказката" + ofTask + ": " + Quoted(Shown(typedHint)) +
                           " не е време от 0:00 до " + ClockText(earliest + kLongestTaskValue * factor) +
                           " (минути:секунди или минути)");
    return;
  }
  // The part after `earliest` is rounded to units. With 1080 as the earliest, a typed 1140 gives
  // (60 + 5) / 10 = 6, while a typed 600 gives a negative number and is raised to 0, so that hint
  // comes at 1080.
  task.hint = static_cast<std::int16_t>(std::max(0LL, (*hint - earliest + factor / 2) / factor));
  // Keeps the time as typed, before rounding. Storing the rounded time would leave HintNotes with
  // no difference to report.
  typedHints_[t] = *hint;
}

std::vector<std::string> SettingsEditor::HintNotes() const {
  // What the teacher typed stays the measure: a later change of the time or the level that moves the
  // hint away from it is said as long as it lasts.
  std::vector<std::string> notes;
  // Covers each task with a typed hint, not just the selected one, so a note stays visible after
  // another row is chosen. Load, OpenFile, OpenDescription and ApplyPreset empty the map, because
  // its times belong to the settings they replace.
  for (const auto& [t, typed] : typedHints_) {
    const TaskSettings& task = settings_.tasks[t - 1];
    const long long factor = TimeFactor(task.level);
    if (task.level < 0 || task.level > kHighestLevel || factor == 1 || HintSeconds(task) == typed) continue;
    const long long earliest = (factor - 1) * task.time;
    const std::string level = "при ниво " + std::to_string(task.level) + " урокът пази времената " +
                              (factor == 10 ? "в десетки секунди" : "в хиляди секунди (по 16:40)");
    notes.push_back("подсказката на задача " + std::to_string(t) + ": " + level +
                    (typed < earliest ? " и показва подсказката най-рано в последната десета от времето" : "") +
                    ", затова тя ще дойде след " + ClockText(HintSeconds(task)) + ", а не след " + ClockText(typed));
  }
  return notes;
}

// Rebuilds everything derived from `settings_` and leaves the text boxes alone, so it can run
// after each keystroke without disturbing the field being typed in.
void SettingsEditor::Refresh() {
  const std::string name = std::filesystem::path(fileName_).filename().string();
  caption = W("Настройки на урока – " + (name.empty() ? std::string("без име") : name) + (changed_ ? " *" : ""));
  // The main window's caption as the lesson composes it from the file's version and date.
  captionLabel->caption = W("Заглавието на урока ще бъде:\nTavin - урочно съдържание. ") + store_.Plan_Tavin[0].at(0) +
                          W("  Версия ") + NumberText(static_cast<double>(settings_.version) / 100) + W(" от ") +
                          NumberText(settings_.date);

  StringList rows;
  for (int t = 1; t <= kRecordItems; ++t) {
    const TaskSettings& task = settings_.tasks[t - 1];
    // The kept count is tested first and so wins over the listed count. With 20 kept and 15
    // listed, task 15 is in the list, 16 to 20 are additional and 21 onwards are not used.
    const std::string state = t > settings_.tasksKept      ? "не се използва"
                              : t <= settings_.tasksListed ? "в списъка"
                                                           : "допълнителна";
    std::string row = Padded("Задача " + std::to_string(t), 10) + Padded("ниво " + std::to_string(task.level), 8);
    // While the teacher types, the level can be any number its field holds. The clocks are worked
    // out for levels from 0 to kHighestLevel, so a row with another level goes without them, and
    // the checks report the level.
    if (task.level >= 0 && task.level <= kHighestLevel)
      row += Padded("часовник " + Clock(std::max<long long>(0, ClockSeconds(task))), 24) +
             Padded(settings_.flags[4] ? "подсказка след " + Clock(std::max<long long>(0, HintSeconds(task)))
                                       : std::string("подсказка: няма"),
                    30);
    rows.add(W(row + state));
  }
  // FieldEdited finds the task being edited through this selection. It is remembered and set again
  // around the rewriting of the rows, because with none selected the next keystroke would be
  // stored in task 1.
  const int selectedTask = taskList->selected();
  Replace(taskList->list(), rows);
  if (selectedTask >= 0) taskList->SetSelected(selectedTask);

  StringList points;
  long long total = 0;
  // Runs over the points the lesson's plan has, not over all the factors the record holds, so
  // factors without a point add nothing to the total.
  for (std::size_t k = 1; k <= facts_.pointCharacters.size(); ++k) {
    const long long characters = facts_.pointCharacters[k - 1];
    const long long seconds = PointSeconds(characters, settings_.pointFactors[k - 1]);
    total += seconds;
    points.add(W(Padded("Точка " + std::to_string(k), 9) + Padded(std::to_string(characters) + " знака", 12) +
                 Padded(std::to_string(settings_.pointFactors[k - 1]) + " с/100 знака", 16) + "= " +
                 Clock(std::max<long long>(0, seconds))));
  }
  const int selectedPoint = pointList->selected();
  Replace(pointList->list(), points);
  if (selectedPoint >= 0) pointList->SetSelected(selectedPoint);
  totalLabel->caption = W("Целият план се разглежда за " + Clock(std::max<long long>(0, total)));

  // What blocks saving from the fields comes first, then the notes on rounding, then the checks of
  // the settings as a whole. The text stays empty when there is nothing to say, and that decides
  // both the message and the colour: a single warning is enough for red.
  std::string text;
  for (const std::string& e : fieldErrors_) text += "Грешка: " + e + "\n";
  for (const std::string& n : fieldNotes_) text += "Внимание: " + n + "\n";
  for (const std::string& n : HintNotes()) text += "Внимание: " + n + "\n";
  for (const SettingsProblem& p : Problems()) text += (p.warning ? "Внимание: " : "Грешка: ") + p.message + "\n";
  std::string problems = W(text.empty() ? "Настройките могат да бъдат записани." : text);
  if (problems.size() > 4000) problems.resize(4000);
  problemsLabel->caption = std::move(problems);
  problemsLabel->foreColour = text.empty() ? RGB(0, 100, 0) : RGB(160, 0, 0);
}

std::vector<SettingsProblem> SettingsEditor::Problems() const {
  // This window makes the file of this lesson: another code is refused, another name only warned of.
  std::vector<SettingsProblem> problems;
  // With a foreign code the check of the file name is left out and the code alone is reported. The
  // entry is marked as no warning, so it counts as an error.
  if (const auto foreign = ForeignCodeProblem(settings_, facts_))
    problems.push_back({"lesson-code", *foreign, false});
  else
    problems = CheckFileName(settings_, facts_, fileName_, true);
  // These checks run in both cases, so a wrong code does not hide the other problems.
  for (SettingsProblem& p : CheckSettings(settings_, facts_)) problems.push_back(std::move(p));
  return problems;
}

// The message goes to the status line as well as to the box, so it can still be read after the box
// is closed.
void SettingsEditor::Tell(const std::string& utf8) {
  const std::string text = Capitalized(utf8);
  statusLabel->caption = W(text);
  MessageBoxRequest box;
  box.title = W("Настройки на урока");
  box.text = W(text);
  box.icon = MessageIcon::Critical;
  platform_.ShowMessageBox(box);
}

// A true answer means the caller may go on, not that something was saved. With no changes nothing
// is asked.
bool SettingsEditor::AskAboutChanges(const std::string& before) {
  if (!changed_) return true;
  MessageBoxRequest box;
  box.title = W("Настройки на урока");
  box.text = W("Промените не са записани. Да бъдат ли записани, преди " + before + "?");
  box.buttons = MessageButtons::SaveDiscardCancel;
  box.defaultButton = MessageAnswer::Save;
  switch (platform_.ShowMessageBox(box)) {
    case MessageAnswer::Save:
      return Save();  // a save refused or cancelled keeps the window as it is
    case MessageAnswer::Discard:
      // `changed_` stays set here. If the teacher then cancels the file dialog in OpenFile, the
      // unsaved settings are still in the form and still count as unsaved.
      return true;
    default:
      return false;
  }
}

bool SettingsEditor::CloseAsked() {
  if (!AskAboutChanges("да се затвори прозорецът")) return false;
  changed_ = false;  // agreed once: the window's own closing asks nothing more
  return true;
}

void SettingsEditor::OpenFile() {
  // The question comes before the file dialog, and a save that is refused or cancelled ends the
  // command here with the form untouched.
  if (!AskAboutChanges("да се отвори друг файл")) return;
  FileChoice choice;
  choice.title = W("Отваряне на файл с настройки или описание");
  choice.proposedName = fileName_;
  choice.filter =
      W("Настройки и описания (*.UFG *.txt);;Файлове с настройки (*.UFG);;Описания (*.txt);;Всички файлове (*)");
  const auto name = platform_.ChooseFile(choice);
  if (!name) return;
  // A settings file is exactly 600 bytes; anything else that reads as a description is one.
  const BoundedFile file = read_(*name, kLongestDescription);
  // The size decides between the two formats, whatever the extension. A failed read is not taken
  // for a description; it goes on to ReadSettingsFile, whose error text is shown.
  if (file.problem == ReadProblem::kNone && file.bytes.size() != kSettingsFileSize) {
    OpenDescription(*name, file.bytes);
    return;
  }
  const auto read = ReadSettingsFile(read_, *name);
  // The result is examined before any member is assigned, so a bad file leaves the name, the
  // settings and the unsaved mark as they were.
  if (const auto* error = std::get_if<std::string>(&read)) {
    Tell(*error + ". Нищо не е променено.");
    return;
  }
  fileName_ = *name;
  opened_ = *name;
  typedHints_.clear();
  settings_ = std::get<LessonSettings>(read);
  changed_ = false;
  statusLabel->caption = W("Отворен е файлът " + Quoted(Shown(*name, 80)) + ".");
  ShowSettings();
}

void SettingsEditor::OpenDescription(const std::string& name, const std::string& bytes) {
  const auto parsed = ReadDescription(bytes);
  if (const auto* error = std::get_if<DescriptionError>(&parsed)) {
    Tell("Описанието " + Quoted(Shown(name, 80)) +
         (error->line > 0 ? ", ред " + std::to_string(error->line) : std::string()) + ": " + error->message +
         ". Нищо не е променено.");
    return;
  }
  settings_ = std::get<ParsedDescription>(parsed).settings;
  typedHints_.clear();
  // The description stays as it is: "Запиши" writes the lesson's settings file beside it, and asks
  // before replacing one that lies there already, which this window has not opened.
  fileName_ = (std::filesystem::path(name).parent_path() / (cp1251::ToUtf8(facts_.lessonCode) + ".UFG")).string();
  opened_.clear();
  // The settings come from a description and are not yet in any settings file, so closing now has
  // to ask.
  changed_ = true;
  statusLabel->caption = W("Отворено е описанието " + Quoted(Shown(name, 80)) +
                           "; „Запиши“ ще запише файла с настройки " + Quoted(Shown(fileName_, 80)) + ".");
  ShowSettings();
}

// The steps go from what needs no answer to what touches the disk: field errors, lesson code,
// checks, the question about replacing, the folder, the file. Each failure returns false before
// `fileName_`, `opened_` and `changed_` are updated, so a failed save can be repeated from the
// same state.
bool SettingsEditor::WriteTo(const std::string& name, bool otherName, bool replaceAsked) {
  // For a refused field `settings_` holds the last good value and not what the box shows; saving
  // now would write something the teacher does not see.
  if (!fieldErrors_.empty()) {
    Tell("Файлът не е записан: " + fieldErrors_.front() + ".");
    return false;
  }
  if (const auto foreign = ForeignCodeProblem(settings_, facts_)) {
    Tell("Файлът не е записан: " + *foreign + ".");
    return false;
  }
  // Lists the refusals and leaves out the warnings, which do not stop a save. True means that the
  // teacher has been told and the caller must return.
  const auto refused = [this](const std::vector<SettingsProblem>& problems) {
    if (!HasRefusal(problems)) return false;
    std::string text = "Файлът не е записан, защото урокът не може да използва тези настройки:";
    for (const SettingsProblem& p : problems)
      if (!p.warning) text += "\n– " + p.message;
    Tell(text);
    return true;
  };
  // Whatever is refused is said before the question whether to replace a file.
  if (refused(WriteChecks(settings_, facts_, name, otherName))) return false;
  // Read to learn whether something lies under that name; the bytes are not used. Apart from
  // "missing" and "folder", any result counts as an existing file, even one that cannot be read.
  const ReadProblem there = read_(name, kSettingsFileSize).problem;
  // Names are compared as text, so another spelling of the opened file's path brings up the
  // question as well.
  if (!replaceAsked && name != opened_ && there != ReadProblem::kMissing && there != ReadProblem::kFolder) {
    MessageBoxRequest box;
    box.title = W("Настройки на урока");
    box.text = W("Файлът " + Quoted(Shown(name, 200)) +
                 " вече съществува, а този прозорец не го е отварял. Да бъде ли заменен с тези настройки?");
    box.buttons = MessageButtons::YesNo;
    box.defaultButton = MessageAnswer::No;
    if (platform_.ShowMessageBox(box) != MessageAnswer::Yes) {
      statusLabel->caption = W("Файлът " + Quoted(Shown(name, 200)) + " не е заменен.");
      return false;
    }
  }
  // The user's own lesson folder is made only now, when the first file goes into it.
  const std::filesystem::path folder = std::filesystem::path(name).parent_path();
  if (makeFolder && !folder.empty() && folder == installedLesson.ownFolder)
    if (const auto trouble = makeFolder(folder)) {
      Tell("Файлът не е записан: " + *trouble + ".");
      return false;
    }
  const WriteReport report = WriteSettingsFile(settings_, facts_, files_, name, otherName);
  // The writer reports problems of its own, so its list is looked at before `written`: a refusal
  // is then explained point by point and not as a failure to write.
  if (refused(report.problems)) return false;
  if (!report.written) {
    Tell(report.failure);
    return false;
  }
  // From here the window belongs to the written file: the next Save goes to it and, since
  // `opened_` matches, does not ask about replacing it.
  fileName_ = name;
  opened_ = name;
  changed_ = false;
  // The whole path, so that the teacher sees where the file went, and whether the lesson finds it there.
  std::error_code error;
  // The error_code form does not throw. On failure the path is empty, WhereFound then finds no
  // matching file name and returns an empty text, and the message falls back to `name`.
  const std::filesystem::path whole = std::filesystem::absolute(name, error).lexically_normal();
  const std::string where = WhereFound(whole);
  statusLabel->caption =
      W("Готово: " + (where.empty() ? WrittenLine(settings_, error ? name : whole.string()) + "."
                                    : "записан е файлът " + Quoted(Shown(whole.string(), 200)) + ". " + where));
  // Needed after the members change: it takes the " *" off the caption and repeats the file name
  // check with the new name.
  Refresh();
  return true;
}

std::string SettingsEditor::WhereFound(const std::filesystem::path& written) const {
  // An empty answer means there is nothing to say about the installed lesson: either its folder is
  // not known, or the file has a name it does not look for. WriteTo then shows its plain line.
  if (installedLesson.ownFolder.empty() || written.filename().string() != LookedForName(settings_)) return {};
  std::error_code error;
  const auto same = [&error](const std::filesystem::path& a, const std::filesystem::path& b) {
    return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
  };
  const std::filesystem::path folder = written.parent_path();
  // The order follows the lesson's search: the user's own folder is tried before the system-wide
  // ones, which matter to users without a file of their own.
  if (same(folder, installedLesson.ownFolder))
    return "Инсталираният урок, стартиран от менюто, ще го намери: това е папката на урока в документите.";
  for (const auto& system : installedLesson.systemFolders)
    if (same(folder, system))
      return "Урокът на всеки потребител на този компютър ще го прочете, когато в папката на урока в документите "
             "му няма свой файл.";
  std::string text = "Инсталираният урок, стартиран от менюто, няма да го намери: търси файла си в " +
                     Quoted(Shown(installedLesson.ownFolder.string(), 200));
  if (!installedLesson.systemFolders.empty())
    text += ", после в " + Quoted(Shown(installedLesson.systemFolders.front().string(), 200));
  return text + "; ще го прочете урок, стартиран от папката " + Quoted(Shown(folder.string(), 200)) + ".";
}

bool SettingsEditor::Save() {
  if (fileName_.empty()) return SaveAs();
  // A name that differs from the looked-for one is passed on as `otherName`, so a file already
  // opened or saved under such a name can be saved again without the question SaveAs asks.
  return WriteTo(fileName_, std::filesystem::path(fileName_).filename().string() != LookedForName(settings_));
}

bool SettingsEditor::SaveAs() {
  // Checked before the dialog, because the proposed name is made from `settings_` and the teacher
  // would otherwise choose a place for a file that WriteTo refuses.
  if (const auto foreign = ForeignCodeProblem(settings_, facts_)) {
    Tell("Файлът не е записан: " + *foreign + ".");
    return false;
  }
  // The proposal lies beside the current file. For a bare or empty name the parent is empty, and
  // the proposal is then the file name alone.
  const std::filesystem::path folder = std::filesystem::path(fileName_).parent_path();
  const std::string proposed = (folder / LookedForName(settings_)).string();
  FileChoice choice;
  choice.title = W("Записване на файла с настройки");
  choice.proposedName = proposed;
  choice.forSaving = true;
  const auto name = platform_.ChooseFile(choice);
  if (!name) return false;
  bool otherName = false;
  // Compared with the name that is actually chosen, since the teacher can change the proposal in
  // the dialog. The default answer is No, and refusing writes nothing.
  if (std::filesystem::path(*name).filename().string() != LookedForName(settings_)) {
    MessageBoxRequest box;
    box.title = W("Настройки на урока");
    box.text = W("Урокът търси файла си под името " + Quoted(LookedForName(settings_)) +
                 " и няма да прочете файл с друго име. Да бъде ли записан все пак като " +
                 Quoted(Shown(std::filesystem::path(*name).filename().string(), 80)) + "?");
    box.buttons = MessageButtons::YesNo;
    box.defaultButton = MessageAnswer::No;
    if (platform_.ShowMessageBox(box) != MessageAnswer::Yes) return false;
    otherName = true;
  }
  return WriteTo(*name, otherName, true);  // the save dialog asked before it named an existing file
}

bool SettingsEditor::SaveForAllUsers() {
  if (!fieldErrors_.empty()) {
    Tell("Файлът не е записан: " + fieldErrors_.front() + ".");
    return false;
  }
  const std::string lessonFile = cp1251::ToUtf8(facts_.lessonCode) + ".UFG";
  // Tested before anything is written. The command in the message works from a file on disk and
  // not from this form, which is why the text tells the teacher to save first.
  if (!MayInstallForAllUsers(facts_)) {
    Tell("Настройките за всички потребители на този компютър се записват в " +
         Quoted(Shown(SystemInstallPath(facts_).string(), 200)) +
         " с права на администратор. Запишете файла и изпълнете: " +
         InstallCommand(std::filesystem::absolute(fileName_.empty() ? lessonFile : fileName_).string()) + ".");
    return false;
  }
  // Installs the settings in the form. `fileName_`, `opened_` and `changed_` stay as they are, so
  // the teacher's own file still counts as unsaved if it was.
  const InstallReport report = InstallForAllUsers(settings_, facts_, fileName_.empty() ? lessonFile : fileName_);
  if (!report.written) {
    Tell("Файлът не е записан: " + report.text + ".");
    return false;
  }
  statusLabel->caption = W("Готово: " + report.text + ".");
  return true;
}

void SettingsEditor::ApplyPreset(const std::string& name) {
  // The values are fetched before the question, so an unknown preset name ends the command without
  // asking the teacher anything.
  const auto preset = name.empty() ? std::optional(BuiltInSettings(store_)) : PresetSettings(name, store_);
  if (!preset) return;
  const Preset* wanted = FindPreset(name);
  if (!AskAboutChanges(wanted ? "да бъдат заменени с образеца " + Quoted(wanted->title)
                              : std::string("да бъдат заменени с вградените стойности на урока")))
    return;
  // The file name and `opened_` are kept: the preset replaces the values in the form, and Save
  // writes them to the same file as before.
  settings_ = *preset;
  typedHints_.clear();
  changed_ = true;
  const Preset* chosen = FindPreset(name);
  statusLabel->caption =
      W(chosen ? std::string("Образец: ") + chosen->summary + "." : "Вградените стойности на урока.");
  ShowSettings();
}

}  // namespace lesson::tool
