// The settings editor's behaviour: filling the form, reading it back, checking, opening and saving.

#include "tools/settings_editor.h"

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

std::string Clock(long long seconds) {
  const long long rest = seconds % 60;
  return std::to_string(seconds / 60) + (rest >= 0 && rest < 10 ? " мин 0" : " мин ") + std::to_string(rest) + " с";
}

std::string Padded(std::string text, std::size_t width) {
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (characters < width) text.append(width - characters, ' ');
  return text;
}

// A whole number typed into a field; nothing when it is not one or lies outside the field.
std::optional<long long> Whole(std::string text, long long low, long long high) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

// Puts `rows` into a shown list entry by entry, so that the list's view sees the change; entries that
// stay the same are left alone.
void Replace(StringList& shown, const StringList& rows) {
  while (shown.count() > rows.count()) shown.removeLast();
  for (int k = 0; k < rows.count(); ++k)
    if (k >= shown.count() || shown.at(k) != rows.at(k)) shown.set(k, rows.at(k));
}

constexpr long long kInt16Low = std::numeric_limits<std::int16_t>::min();
constexpr long long kInt16High = std::numeric_limits<std::int16_t>::max();
constexpr long long kInt32Low = std::numeric_limits<std::int32_t>::min();
constexpr long long kInt32High = std::numeric_limits<std::int32_t>::max();

}  // namespace

void SettingsEditor::Load(const std::string& fileName) {
  fileName_ = fileName;
  settings_ = BuiltInSettings(store_);
  if (read_(fileName, kSettingsFileSize).problem != ReadProblem::kMissing) {
    const auto read = ReadSettingsFile(read_, fileName);
    if (const auto* error = std::get_if<std::string>(&read))
      Tell(*error + ". Показани са вградените стойности на урока.");
    else
      settings_ = std::get<LessonSettings>(read);
  } else {
    statusLabel->caption =
        W("Файлът " + Quoted(Shown(fileName, 80)) + " още не съществува: показани са вградените стойности на урока.");
  }
  changed_ = false;
  ShowSettings();
}

void SettingsEditor::ShowSettings() {
  showing_ = true;
  codeBox->SetText(settings_.lessonCode);
  versionBox->SetText(std::to_string(settings_.version));
  dateBox->SetText(std::to_string(settings_.date));
  keptBox->SetText(std::to_string(settings_.tasksKept));
  listedBox->SetText(std::to_string(settings_.tasksListed));
  for (int k = 1; k <= kRecordItems; ++k) flagBoxes[k - 1]->checked = settings_.flags[k - 1];
  fieldErrors_.clear();
  showing_ = false;
  Refresh();
  if (taskList->selected() < 0) taskList->SetSelected(0);
  TaskChosen();
  if (pointList->selected() < 0 && pointList->count() > 0) pointList->SetSelected(0);
  PointChosen();
}

void SettingsEditor::TaskChosen() {
  const int t = std::max(0, taskList->selected()) + 1;
  const TaskSettings& task = settings_.tasks[t - 1];
  showing_ = true;
  taskLabel->caption = W("Задача " + std::to_string(t) + ":");
  levelBox->SetText(std::to_string(task.level));
  hintBox->SetText(std::to_string(task.hint));
  timeBox->SetText(std::to_string(task.time));
  showing_ = false;
}

void SettingsEditor::PointChosen() {
  const int k = std::max(0, pointList->selected()) + 1;
  showing_ = true;
  pointLabel->caption = W("Точка " + std::to_string(k) + ": множител");
  factorBox->SetText(std::to_string(settings_.pointFactors[k - 1]));
  showing_ = false;
}

void SettingsEditor::FieldEdited() {
  if (showing_) return;
  fieldErrors_.clear();
  const auto field = [this](tk::TextBox* box, const char* what, long long low, long long high, auto& target) {
    if (const auto value = Whole(box->text(), low, high))
      target = static_cast<std::remove_reference_t<decltype(target)>>(*value);
    else
      fieldErrors_.push_back(std::string(what) + ": " + Quoted(Shown(cp1251::ToUtf8(box->text()))) +
                             " не е цяло число от " + std::to_string(low) + " до " + std::to_string(high));
  };
  const auto code = cp1251::FromUtf8(cp1251::ToUtf8(codeBox->text()));
  if (codeBox->text().empty() || codeBox->text().size() > static_cast<std::size_t>(kRecordTextBytes) ||
      FirstControl(cp1251::ToUtf8(codeBox->text())))
    fieldErrors_.push_back("кодът на урока трябва да има от 1 до " + std::to_string(kRecordTextBytes) +
                           " видими знака");
  else
    settings_.lessonCode = code.text;
  field(versionBox, "версията", kInt32Low, kInt32High, settings_.version);
  field(dateBox, "датата", kInt32Low, kInt32High, settings_.date);
  field(keptBox, "задачите в урока", kInt32Low, kInt32High, settings_.tasksKept);
  field(listedBox, "задачите в списъка", kInt32Low, kInt32High, settings_.tasksListed);
  TaskSettings& task = settings_.tasks[std::max(0, taskList->selected())];
  field(levelBox, "нивото", kInt16Low, kInt16High, task.level);
  field(hintBox, "времето до подсказката", kInt16Low, kInt16High, task.hint);
  field(timeBox, "времето за отговор", kInt16Low, kInt16High, task.time);
  field(factorBox, "множителят", kInt16Low, kInt16High, settings_.pointFactors[std::max(0, pointList->selected())]);
  changed_ = true;
  Refresh();
}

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
    const std::string state = t > settings_.tasksKept      ? "не се използва"
                              : t <= settings_.tasksListed ? "в списъка"
                                                           : "допълнителна";
    std::string row = Padded("Задача " + std::to_string(t), 10) + Padded("ниво " + std::to_string(task.level), 8);
    if (task.level >= 0 && task.level <= kHighestLevel)
      row += Padded("часовник " + Clock(std::max<long long>(0, ClockSeconds(task))), 24) +
             Padded("подсказка след " + Clock(std::max<long long>(0, HintSeconds(task))), 30);
    rows.add(W(row + state));
  }
  const int selectedTask = taskList->selected();
  Replace(taskList->list(), rows);
  if (selectedTask >= 0) taskList->SetSelected(selectedTask);

  StringList points;
  long long total = 0;
  for (std::size_t k = 1; k <= facts_.pointCharacters.size(); ++k) {
    const long long characters = facts_.pointCharacters[k - 1];
    const long long seconds = PointSeconds(characters, settings_.pointFactors[k - 1]);
    total += seconds;
    points.add(W(Padded("Точка " + std::to_string(k), 9) + Padded(std::to_string(characters) + " знака", 12) +
                 Padded("множител " + std::to_string(settings_.pointFactors[k - 1]), 14) + "= " +
                 Clock(std::max<long long>(0, seconds))));
  }
  const int selectedPoint = pointList->selected();
  Replace(pointList->list(), points);
  if (selectedPoint >= 0) pointList->SetSelected(selectedPoint);
  totalLabel->caption = W("Целият план се разглежда за " + Clock(std::max<long long>(0, total)));

  std::string text;
  for (const std::string& e : fieldErrors_) text += "Грешка: " + e + "\n";
  for (const SettingsProblem& p : Problems()) text += (p.warning ? "Внимание: " : "Грешка: ") + p.message + "\n";
  std::string problems = W(text.empty() ? "Настройките могат да бъдат записани." : text);
  if (problems.size() > 4000) problems.resize(4000);
  problemsLabel->caption = std::move(problems);
  problemsLabel->foreColour = text.empty() ? RGB(0, 100, 0) : RGB(160, 0, 0);
}

std::vector<SettingsProblem> SettingsEditor::Problems() const {
  std::vector<SettingsProblem> problems = CheckFileName(settings_, facts_, fileName_, true);
  for (SettingsProblem& p : CheckSettings(settings_, facts_)) problems.push_back(std::move(p));
  return problems;
}

void SettingsEditor::Tell(const std::string& utf8) {
  statusLabel->caption = W(utf8);
  MessageBoxRequest box;
  box.title = W("Настройки на урока");
  box.text = W(utf8);
  box.icon = MessageIcon::Critical;
  platform_.ShowMessageBox(box);
}

bool SettingsEditor::AskToDiscard() {
  if (!changed_) return true;
  MessageBoxRequest box;
  box.title = W("Настройки на урока");
  box.text = W("Промените не са записани. Да се затвори ли прозорецът без тях?");
  box.buttons = MessageButtons::YesNo;
  box.defaultButton = MessageAnswer::No;
  return platform_.ShowMessageBox(box) == MessageAnswer::Yes;
}

void SettingsEditor::OpenFile() {
  if (!AskToDiscard()) return;
  const auto name = platform_.ChooseFile({W("Отваряне на файл с настройки"), fileName_, false});
  if (!name) return;
  const auto read = ReadSettingsFile(read_, *name);
  if (const auto* error = std::get_if<std::string>(&read)) {
    Tell(*error + ". Нищо не е променено.");
    return;
  }
  fileName_ = *name;
  settings_ = std::get<LessonSettings>(read);
  changed_ = false;
  statusLabel->caption = W("Отворен е файлът " + Quoted(Shown(*name, 80)) + ".");
  ShowSettings();
}

bool SettingsEditor::WriteTo(const std::string& name, bool otherName) {
  if (!fieldErrors_.empty()) {
    Tell("Файлът не е записан: " + fieldErrors_.front() + ".");
    return false;
  }
  const WriteReport report = WriteSettingsFile(settings_, facts_, files_, name, otherName);
  if (HasRefusal(report.problems)) {
    std::string text = "Файлът не е записан, защото урокът не може да използва тези настройки:";
    for (const SettingsProblem& p : report.problems)
      if (!p.warning) text += "\n– " + p.message;
    Tell(text);
    return false;
  }
  if (!report.written) {
    Tell(report.failure);
    return false;
  }
  fileName_ = name;
  changed_ = false;
  statusLabel->caption = W("Готово: " + WrittenLine(settings_, name) + ".");
  Refresh();
  return true;
}

bool SettingsEditor::Save() {
  if (fileName_.empty()) return SaveAs();
  return WriteTo(fileName_, std::filesystem::path(fileName_).filename().string() != LookedForName(settings_));
}

bool SettingsEditor::SaveAs() {
  const std::filesystem::path folder = std::filesystem::path(fileName_).parent_path();
  const std::string proposed = (folder / LookedForName(settings_)).string();
  const auto name = platform_.ChooseFile({W("Записване на файла с настройки"), proposed, true});
  if (!name) return false;
  bool otherName = false;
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
  return WriteTo(*name, otherName);
}

void SettingsEditor::ApplyPreset(const std::string& name) {
  const auto preset = name.empty() ? std::optional(BuiltInSettings(store_)) : PresetSettings(name, store_);
  if (!preset) return;
  settings_ = *preset;
  changed_ = true;
  const Preset* chosen = FindPreset(name);
  statusLabel->caption =
      W(chosen ? std::string("Образец: ") + chosen->summary + "." : "Вградените стойности на урока.");
  ShowSettings();
}

}  // namespace lesson::tool
