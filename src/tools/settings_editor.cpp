/*
 * Builds the window in which a teacher edits the settings of a lesson, and arranges it for the
 * size it has. The constructor fills the form through Build, which makes the fields, lists and
 * menus and has BuildFlags add the flags group by group. Controls belong to owned_, while members
 * such as codeBox and flagBoxes only point to them. BuildFlags notes places relative to the flags'
 * column in flagColumn_, and Arrange turns them into real positions, so it has to run after
 * BuildFlags and again at each resize. A click on a flag goes straight into settings_, marks it
 * changed and calls Refresh.
 */
#include "tools/settings_editor.h"

#include "places/lesson_folder.h"
#include "platform/cp1251.h"
#include "tools/presets.h"
#include "tools/settings_description.h"

#include <algorithm>
#include <cstdlib>

namespace lesson::tool {

namespace {

constexpr float kPixel = 15;  // twips of one pixel at the usual 96 dots per inch
// A row of 17 pixels in twips; places in flagColumn_ are in pixels, so BuildFlags divides by
// kPixel again.
constexpr float kRow = 17 * kPixel;
// The form's column and the flags' column, in pixels: side by side where the window is as wide as
// both, else the flags below the form. A flag's row is as wide as its longest text needs at least.
constexpr float kFormWidth = 620;
constexpr float kFlagsWidth = 700;
// The status line ends at 624 + 60 = 684, so flags placed below the form start just under it. A
// taller form needs a larger value here.
constexpr float kFormHeight = 688;
constexpr float kAround = 20;  // the margin below and beside the controls, and room for a scroll bar
const char* const kFont = "Arial";

// The flags grouped by what they switch (UTF-8 headings).
struct FlagGroup {
  const char* heading;
  // Flag numbers count from 1, as in the description; flagBoxes and settings_.flags are indexed
  // with k - 1.
  std::vector<int> flags;
};
// Together the groups name each flag from 1 to 40 once, so that every entry of flagBoxes gets its
// box. The unused flags must stay the last group, because the fold box reaches them through
// back(), and the only group with more than 8 flags, because BuildFlags recognises them by that
// size. The group of tasks and hints already has 8.
const std::vector<FlagGroup>& FlagGroups() {
  static const std::vector<FlagGroup> groups{
      {"План и ленти", {10, 13, 16, 17, 18, 19}},
      {"Речник", {4}},
      {"Задачи и подсказки", {1, 3, 5, 8, 14, 25, 26, 31}},
      {"Решения", {6}},
      {"Запис", {11, 12, 15}},
      {"Информация за урока", {9, 20, 21, 22, 23}},
      {"Фокус и цветове", {7, 24}},
      {"Не се използват от урока", {2, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 39, 40}},
  };
  return groups;
}

}  // namespace

SettingsEditor::SettingsEditor(tk::Desktop& desktop, const LessonStore& store, Platform& platform, FileServices& files,
                               FileReader read)
    : tk::Window(desktop, "SettingsEditor", (kFormWidth + kFlagsWidth + kAround) * kPixel,
                 (kFormHeight + kAround) * kPixel),
      mnu_File("mnu_File", W("Файл")),
      mnu_Open("mnu_Open", W("Отвори…")),
      mnu_Save("mnu_Save", W("Запиши")),
      mnu_SaveAs("mnu_SaveAs", W("Запиши като…")),
      mnu_Close("mnu_Close", W("Затвори")),
      mnu_Presets("mnu_Presets", W("Образец")),
      mnu_Answers("mnu_Answers", W("Отговори на класа")),
      answersWindow([this] {
        // Reads store_, platform_ and files_ when it is called, not when it is created, so it must
        // not be called before those members are set.
        return std::make_unique<ClassAnswersWindow>(this->desktop(), store_, platform_, files_, classSources);
      }),
      store_(store),
      platform_(platform),
      files_(files),
      read_(std::move(read)),
      facts_(FactsOf(store)) {
  backColour = RGB(236, 236, 236);
  fontName = kFont;
  fontSize = 9;
  resizable = true;
  scrollable = true;
  Build();
  // Attached after Build, which calls Arrange itself at its end, so this handler cannot run while
  // controls are still being made.
  onResize = [this] { Arrange(); };
  onQueryClose = [this] { return CloseAsked(); };
  // facts_ keeps the code in Windows-1251, while the folder is asked for in UTF-8.
  const std::string code = cp1251::ToUtf8(facts_.lessonCode);
  installedLesson = {UserLessonFolder(code), SystemSettingsFolders(std::getenv("XDG_CONFIG_DIRS"))};
}

SettingsEditor::~SettingsEditor() = default;

// Measures are given in pixels and turned into twips here. The window keeps the label alive
// through owned_; the returned pointer is only for use. The name takes the current size of owned_,
// which grows with each control, so no two labels share one.
tk::Label* SettingsEditor::AddLabel(const std::string& caption, float left, float top, float width, float height) {
  auto label = std::make_unique<tk::Label>(*this, "Label" + std::to_string(owned_.size()),
                                           tk::Geometry{left * kPixel, top * kPixel, width * kPixel, height * kPixel});
  label->caption = W(caption);
  label->transparent = true;
  label->fontName = kFont;
  label->fontSize = 9;
  tk::Label* raw = label.get();
  owned_.push_back(std::move(label));
  return raw;
}

tk::TextBox* SettingsEditor::AddBox(float left, float top, float width) {
  auto box = std::make_unique<tk::TextBox>(*this, "Text" + std::to_string(owned_.size()),
                                           tk::Geometry{left * kPixel, top * kPixel, width * kPixel, 26 * kPixel});
  box->multiLine = false;
  box->verticalScrollBar = false;
  box->pastesFromOtherPrograms = true;  // a teacher may paste a value from a timetable or a note
  box->fontName = kFont;
  box->fontSize = 9;
  tk::TextBox* raw = box.get();
  // The handler captures the plain pointer because `box` is moved into owned_ on the next line and
  // is empty afterwards. Each box reports itself, so FieldEdited can tell which one changed.
  box->onChange = [this, raw] { FieldEdited(raw); };
  owned_.push_back(std::move(box));
  return raw;
}

// Left edge and width are fixed: 10 + 600 pixels stay within the 620 of the form's column.
tk::ListBox* SettingsEditor::AddList(const std::string& name, float top, float height, const std::string& tooltip) {
  auto list = std::make_unique<tk::ListBox>(*this, name,
                                            tk::Geometry{10 * kPixel, top * kPixel, 600 * kPixel, height * kPixel});
  list->fontName = "DejaVu Sans Mono";  // the rows are aligned in columns
  list->fontSize = 8;
  list->tooltip = W(tooltip);
  tk::ListBox* raw = list.get();
  owned_.push_back(std::move(list));
  return raw;
}

void SettingsEditor::Build() {
  // Every field is named by the label before it, for a screen reader too.
  const auto named = [](tk::TextBox* box, const tk::Label* label) {
    // Only a pointer is kept; box and label both live in owned_.
    box->namedBy = label;
    return box;
  };
  codeBox = named(AddBox(100, 10, 110), AddLabel("Код на урока", 10, 14, 90, 20));
  const tk::Label* version = AddLabel("Версия (x 100)", 225, 14, 90, 20);
  versionBox = named(AddBox(315, 10, 70), version);
  versionBox->tooltip = W("Версията на урока, умножена по 100: 96 се показва в заглавието като .96");
  const tk::Label* date = AddLabel("Дата", 400, 14, 40, 20);
  dateBox = named(AddBox(440, 10, 100), date);
  dateBox->tooltip = W("Датата, която заглавието показва след „от“: ГГГГММДД, например 20091028");
  captionLabel = AddLabel("", 10, 40, 600, 34);

  const tk::Label* kept = AddLabel("Задачи в урока", 10, 84, 110, 20);
  keptBox = named(AddBox(120, 80, 50), kept);
  const tk::Label* listed = AddLabel("от тях в списъка отначало", 185, 84, 180, 20);
  listedBox = named(AddBox(365, 80, 50), listed);

  taskList =
      AddList("taskList", 108, 200, "Задачите: ниво, времена и часовникът, който ученикът ще види при това ниво");
  taskList->onClick = [this] { TaskChosen(); };
  taskLabel = AddLabel("Задача 1:", 10, 318, 80, 20);
  const tk::Label* level = AddLabel("ниво", 90, 318, 35, 20);
  levelBox = named(AddBox(125, 314, 40), level);
  const tk::Label* hint = AddLabel("подсказка след (мин:с)", 175, 318, 140, 20);
  hintBox = named(AddBox(315, 314, 65), hint);
  hintBox->tooltip =
      W("Кога ученикът ще види подсказката, по часовника на задачата: минути и секунди (5:30) или минути (5)");
  const tk::Label* time = AddLabel("време за отговор (мин:с)", 390, 318, 150, 20);
  timeBox = named(AddBox(540, 314, 65), time);
  timeBox->tooltip =
      W("Часовникът, който ученикът ще види: минути и секунди (20:00) или минути (20); "
        "при ниво 2 и повече урокът го пази в десетки или хиляди секунди");

  pointList = AddList("pointList", 348, 80, "Точките от плана: секунди на 100 знака и времето за разглеждане");
  pointList->onClick = [this] { PointChosen(); };
  pointLabel = AddLabel("Точка 1: секунди на 100 знака", 10, 438, 190, 20);
  factorBox = named(AddBox(200, 434, 60), pointLabel);
  totalLabel = AddLabel("", 275, 438, 335, 20);

  AddLabel("Проверка на настройките", 10, 468, 300, 20);
  problemsLabel = AddLabel("", 10, 488, 600, 86);
  problemsLabel->transparent = false;
  problemsLabel->border = true;
  problemsLabel->backColour = RGB(255, 255, 255);
  consultantLabel = AddLabel(
      "„Консултант“ винаги прекратява задачата и показва подсказката и решението на автора, "
      "а „Решение на автора“ може да го запише във FOS9_NN.TXT. В контролна работа събирайте "
      "обобщението: в него е само написаното от ученика.",
      10, 578, 600, 44);
  consultantLabel->foreColour = RGB(120, 60, 0);
  // The status line names whole paths: room for four lines.
  statusLabel = AddLabel("", 10, 624, 600, 60);

  BuildFlags();

  mnu_SaveForAll.caption = W("Запиши за всички потребители на този компютър");
  mnu_SaveForAll.onClick = [this] { SaveForAllUsers(); };
  mnu_File.children = {&mnu_Open, &mnu_Save, &mnu_SaveAs, &mnu_SaveForAll, &mnu_Close};
  mnu_Open.onClick = [this] { OpenFile(); };
  mnu_Save.onClick = [this] { Save(); };
  mnu_SaveAs.onClick = [this] { SaveAs(); };
  // Closing from the menu asks the same question as onQueryClose.
  mnu_Close.onClick = [this] {
    if (CloseAsked()) Close();
  };
  for (const Preset& preset : Presets()) {
    presetItems.push_back(std::make_unique<tk::MenuItem>(std::string("mnu_Preset_") + preset.name, W(preset.title)));
    // The handler takes its own copy of the name, so it does not depend on the loop's variable.
    const std::string name = preset.name;
    presetItems.back()->onClick = [this, name] { ApplyPreset(name); };
  }
  // The item for the built-in values comes last and passes an empty name. The letter set through
  // presetItems.back() further down relies on this place.
  presetItems.push_back(std::make_unique<tk::MenuItem>("mnu_Preset_builtin", W("Вградени стойности")));
  presetItems.back()->onClick = [this] { ApplyPreset(""); };
  for (auto& item : presetItems) mnu_Presets.children.push_back(item.get());
  mnu_Answers.onClick = [this] {
    // The question for a folder is left out while a reading is under way or when answers are
    // already there, so opening the window again does not disturb them.
    ClassAnswersWindow& window = answersWindow.Get();
    window.Show();
    // Without a class folder of the lab, the teacher names the folders to read.
    if (!window.mnu_ClassFolder.enabled && !window.reading() && window.answers().files.empty()) window.ChooseFolder();
  };
  menuBar = {&mnu_File, &mnu_Presets, &mnu_Answers};

  // This window's own keys: Alt with the underlined letter of a menu, and the usual file commands.
  const auto keys = [](tk::MenuItem& item, const char* letter, const char* shortcut) {
    // The mnemonic is the position of the letter's first occurrence in the caption, for example 7
    // for "к" in "Запиши като…". The caption must be set before and contain the letter in the same
    // case, or find gives npos.
    item.mnemonic = item.caption.get().find(W(letter));
    item.shortcut = shortcut;
  };
  keys(mnu_File, "Ф", "");
  keys(mnu_Open, "О", "Ctrl+O");
  keys(mnu_Save, "З", "Ctrl+S");
  keys(mnu_SaveAs, "к", "Ctrl+Shift+S");
  keys(mnu_Close, "т", "Ctrl+W");
  keys(mnu_SaveForAll, "в", "");
  keys(mnu_Presets, "О", "");
  keys(mnu_Answers, "г", "");
  // presetItems follows the order of Presets() and has one item more, so the loop runs over
  // Presets() and the last item gets its letter separately.
  for (std::size_t k = 0; k < Presets().size(); ++k)
    presetItems[k]->mnemonic = presetItems[k]->caption.get().find(W(Presets()[k].letter));
  presetItems.back()->mnemonic = presetItems.back()->caption.get().find(W("д"));
  Arrange();
}

// Both columns fit from 1320 pixels on. At 1340 the flags start at 620 and a row is max(700, 720)
// - 10 = 710 wide; at 800 they start at 10 below the form with rows of 780. A narrower window
// keeps rows of 690, and the rest is reached by scrolling.
void SettingsEditor::Arrange() {
  const float width = clientWidth() / kPixel;
  const bool sideBySide = width >= kFormWidth + kFlagsWidth;
  const float left = sideBySide ? kFormWidth : 10, top = sideBySide ? 10 : kFormHeight;
  const float row = std::max(kFlagsWidth, width - left) - 10;
  float bottom = 0;
  for (const auto& [control, at] : flagColumn_) {
    // A width of 0 takes what is left of the row: a flag set in by 10 pixels in a row of 710 gets
    // 700.
    control->Move((left + at.left) * kPixel, (top + at.top) * kPixel,
                  (at.width > 0 ? at.width : row - at.left) * kPixel, at.height * kPixel);
    // Hidden boxes are moved too, so they stand in the right place when unfolded, but they do not
    // count towards the height.
    if (control->visible) bottom = std::max(bottom, top + at.top + at.height);
  }
  // Opened too narrow for both columns, the window grows once to hold the flags below the form, as far
  // as the screen lets it; later sizes are the teacher's.
  if (!sideBySide && !grown_ && visible()) {
    // Set before the size changes, because the new size can lead back here through onResize. The
    // test of visible() keeps the call from Build, before the window is shown, from using up this
    // one growth.
    grown_ = true;
    const float missing = (bottom + kAround) * kPixel - clientHeight();
    if (missing > 0) SetOuterSize(outerWidth(), outerHeight() + missing);
  }
}

void SettingsEditor::BuildFlags() {
  // Places within the flags' column; Arrange puts the column beside the form or below it. A width of
  // 0 is the column's whole row.
  float y = 0;
  for (const FlagGroup& group : FlagGroups()) {
    // Decides by size alone that this is the folded group.
    const bool unused = group.flags.size() > 8;
    if (unused) {
      // Folded: the lesson reads none of them, so they are shown only when asked for.
      auto fold = std::make_unique<tk::CheckBox>(*this, "unusedFlags", tk::Geometry{});
      fold->caption = W(std::string(group.heading) + ": " + std::to_string(group.flags.size()) + " флага – покажи");
      fold->fontName = kFont;
      fold->fontSize = 10;
      unusedFlagsBox = fold.get();
      fold->onClick = [this] {
        // Showing the boxes needs no new arrangement: their rows are reserved in flagColumn_
        // whether they are visible or not.
        for (const int k : FlagGroups().back().flags) flagBoxes[k - 1]->visible = unusedFlagsBox->checked.get();
      };
      flagColumn_.push_back({fold.get(), {0, y, 0, kRow / kPixel}});
      owned_.push_back(std::move(fold));
    } else {
      tk::Label* heading = AddLabel(group.heading, 0, 0, 0, 0);
      heading->fontSize = 10;
      flagColumn_.push_back({heading, {0, y, 0, 17}});
    }
    y += 18;
    int column = 0;
    for (const int k : group.flags) {
      // Unused flags show only their number, so they stand seven to a row, 85 pixels apart: the
      // last starts at 510 and ends at 590. Other flags have a row each, set in under their
      // heading.
      const float x = unused ? static_cast<float>(column) * 85 : 10;
      auto box = std::make_unique<tk::CheckBox>(*this, "flag" + std::to_string(k), tk::Geometry{});
      box->caption = W(std::to_string(k) + (unused ? "" : " – " + std::string(FlagComment(k))));
      box->tooltip = W("флаг " + std::to_string(k) + ": " + FlagComment(k));
      box->fontName = kFont;
      box->fontSize = 9;
      box->visible = !unused;
      box->onClick = [this, k] {
        settings_.flags[k - 1] = flagBoxes[k - 1]->checked;
        changed_ = true;
        Refresh();
      };
      flagBoxes[k - 1] = box.get();
      flagColumn_.push_back({box.get(), {x, y, unused ? 80.0f : 0.0f, kRow / kPixel}});
      owned_.push_back(std::move(box));
      // y moves on only when a row is full; the 14 unused flags fill exactly two.
      if (unused && ++column == 7) {
        column = 0;
        y += kRow / kPixel;
      } else if (!unused) {
        y += kRow / kPixel;
      }
    }
    y += 3;
  }
  if (!facts_.taskTextsEnciphered) {
    // Index 30 is flag 31. The box must already exist, so its texts are replaced after the loop.
    tk::CheckBox* enciphered = flagBoxes[30];
    enciphered->caption =
        W("31 – само за урок с шифровани задачи; в този урок не са шифровани и той не може да се включи");
    enciphered->tooltip =
        W("флаг 31: с него всяко условие и всяка подсказка на този урок биха се показали като безсмислени знаци");
  }
}

}  // namespace lesson::tool
