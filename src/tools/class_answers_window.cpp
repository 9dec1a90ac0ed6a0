/*
 * Shows the collected answers in a window: a list with one row per answer, the chosen answer's
 * text, and what was passed over. The constructor builds the controls and the menu; Collect then
 * fills answers_, rows_ and the list together, and RowChosen and the two save commands work from
 * that last collection. Messages are put together in UTF-8 and converted with W or Shown1251
 * before they reach a control, while exported bytes go out unchanged.
 */
#include "tools/class_answers_window.h"

#include "messages/message_catalogue.h"
#include "platform/cp1251.h"
#include "tools/tool_text.h"

#include <algorithm>
#include <filesystem>

namespace lesson::tool {

namespace {

constexpr float kPixel = 15;  // twips of one pixel at the usual 96 dots per inch
const char* const kFont = "Arial";

// Pads by characters, not bytes, by leaving out UTF-8 continuation bytes, so that Cyrillic names
// line up. Text of the full width or longer is kept whole and gets just the separating space.
std::string Padded(std::string text, std::size_t width) {
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (characters < width) text.append(width - characters, ' ');
  return text + " ";
}

// UTF-8 with LF to the window's Windows-1251 with CR LF.
std::string Shown1251(const std::string& utf8) {
  std::string text;
  for (const char c : utf8) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return W(text);
}

}  // namespace

ClassAnswersWindow::ClassAnswersWindow(tk::Desktop& desktop, const LessonStore& store, Platform& platform,
                                       FileServices& files, OwnerLookup owners)
    : tk::Window(desktop, "ClassAnswers", 1000 * kPixel, 640 * kPixel),
      mnu_File("mnu_AnswersFile", W("Файл")),
      mnu_Folder("mnu_AnswersFolder", W("Избери папка…")),
      mnu_Csv("mnu_AnswersCsv", W("Запиши таблица (CSV)…")),
      mnu_Html("mnu_AnswersHtml", W("Запиши страница за печат (HTML)…")),
      mnu_Close("mnu_AnswersClose", W("Затвори")),
      store_(store),
      platform_(platform),
      files_(files),
      owners_(std::move(owners)) {
  caption = W("Отговори на класа");
  backColour = RGB(236, 236, 236);
  fontName = kFont;
  fontSize = 9;
  resizable = false;

  folderLabel = AddLabel(10, 8, 980, 34);
  folderLabel->caption =
      W("Изберете папката с отговорите („Файл“, „Избери папка…“): флашка с по една папка "
        "за компютър или ученик, или папката с домашните папки на учениците.");
  // Positions are given in pixels and scaled: the list ends at 46 + 300 = 346 and the text box
  // starts at 352. They are fixed, which suits a window that cannot be resized.
  auto list = std::make_unique<tk::ListBox>(*this, "rowList",
                                            tk::Geometry{10 * kPixel, 46 * kPixel, 980 * kPixel, 300 * kPixel});
  list->fontName = "DejaVu Sans Mono";  // the rows are aligned in columns
  list->fontSize = 8;
  list->tooltip = W("Ученик, време на файла, задача, брой знаци и файл; изберете ред, за да видите текста");
  list->onClick = [this] { RowChosen(); };
  // owned_ takes over the control and rowList stays a plain pointer to it, valid only while owned_
  // holds it.
  rowList = list.get();
  owned_.push_back(std::move(list));
  auto text = std::make_unique<tk::TextBox>(*this, "answerText",
                                            tk::Geometry{10 * kPixel, 352 * kPixel, 980 * kPixel, 180 * kPixel});
  text->readOnly = true;
  text->fontName = "DejaVu Sans Mono";
  text->fontSize = 9;
  answerText = text.get();
  owned_.push_back(std::move(text));
  passedLabel = AddLabel(10, 538, 980, 70);
  passedLabel->border = true;
  passedLabel->transparent = false;
  passedLabel->backColour = RGB(255, 255, 255);
  statusLabel = AddLabel(10, 612, 980, 22);

  mnu_File.children = {&mnu_Folder, &mnu_Csv, &mnu_Html, &mnu_Close};
  mnu_File.mnemonic = 0;
  // The mnemonic is the index of a letter in the Windows-1251 caption, where one byte is one
  // character: "Избери папка…" gives 7.
  mnu_Folder.mnemonic = mnu_Folder.caption.get().find(W("п"));
  mnu_Folder.shortcut = "Ctrl+O";
  mnu_Csv.mnemonic = mnu_Csv.caption.get().find(W("т"));
  mnu_Html.mnemonic = mnu_Html.caption.get().find(W("с"));
  mnu_Close.mnemonic = mnu_Close.caption.get().find(W("т"));
  mnu_Close.shortcut = "Ctrl+W";
  mnu_Folder.onClick = [this] { ChooseFolder(); };
  mnu_Csv.onClick = [this] { SaveCsv(); };
  mnu_Html.onClick = [this] { SaveHtml(); };
  mnu_Close.onClick = [this] { Close(); };
  // Nothing has been collected yet; Collect enables both commands once it finds a file.
  mnu_Csv.enabled = false;
  mnu_Html.enabled = false;
  menuBar = {&mnu_File};
}

ClassAnswersWindow::~ClassAnswersWindow() = default;

tk::Label* ClassAnswersWindow::AddLabel(float left, float top, float width, float height) {
  // The number is the count of controls held before this one, so names stay distinct. The list and
  // the text box count too: the labels become Label0, Label3 and Label4.
  auto label = std::make_unique<tk::Label>(*this, "Label" + std::to_string(owned_.size()),
                                           tk::Geometry{left * kPixel, top * kPixel, width * kPixel, height * kPixel});
  label->transparent = true;
  label->fontName = kFont;
  label->fontSize = 9;
  tk::Label* raw = label.get();
  owned_.push_back(std::move(label));
  return raw;
}

void ClassAnswersWindow::ChooseFolder() {
  FileChoice choice;
  choice.title = W("Папка с отговорите на класа");
  choice.proposedName = folders_.empty() ? std::string() : folders_.front();
  choice.folder = true;
  if (const auto folder = platform_.ChooseFile(choice)) Collect({*folder});
}

// Replaces the whole former collection. The folders are kept as well, because Export refuses to
// write into them and ChooseFolder proposes the first one next time.
void ClassAnswersWindow::Collect(const std::vector<std::string>& folders) {
  folders_ = folders;
  answers_ = CollectAnswers(folders, store_, LessonAnswerNames(store_), owners_);
  rows_.clear();
  StringList rows;
  std::size_t width = 6;
  for (const CollectedFile& file : answers_.files)
    width = std::max<std::size_t>(width, std::count_if(file.student.begin(), file.student.end(), [](char c) {
                                    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                                  }));
  // Caps the column at 30 characters so that one long name does not widen every row. A longer name
  // is not cut; it pushes only its own row's columns to the right.
  width = std::min<std::size_t>(width, 30);
  for (std::size_t f = 0; f < answers_.files.size(); ++f) {
    const CollectedFile& file = answers_.files[f];
    for (std::size_t a = 0; a < file.answers.size(); ++a) {
      const CollectedAnswer& answer = file.answers[a];
      // Row k of the list belongs to rows_[k], so both must grow together: two files with 1 and 2
      // answers give {0,0}, {1,0} and {1,1}. A file without answers gives no row.
      rows_.push_back({f, a});
      std::string row = Padded(file.student, width) + Padded(LocalTime(file.time), 16) +
                        Padded("задача " + std::to_string(answer.task), 10) +
                        Padded(std::to_string(answer.characters) + " знака", 12) +
                        std::filesystem::path(file.path).filename().string();
      if (answer.authorsSolution) row += "  РЕШЕНИЕ НА АВТОРА, не отговор";
      rows.add(W(row));
    }
  }
  // The selection is taken away before the rows, so that it does not refer to a row already
  // removed.
  rowList->SetSelected(-1);
  rowList->list().clear();
  for (int k = 0; k < rows.count(); ++k) rowList->list().add(rows.at(k));
  answerText->SetText({});
  std::string folderText;
  for (const std::string& f : folders) folderText += (folderText.empty() ? "" : ", ") + Quoted(Shown(f, 120));
  folderLabel->caption = W("Отговори от " + folderText + ": " + std::to_string(rows_.size()) + " реда от " +
                           std::to_string(answers_.files.size()) + " файла.");
  std::string passed;
  // Unreadable places come before skipped files, so the length limit below cuts the skipped ones
  // first.
  for (const PassedOver& p : answers_.unreadable)
    passed += "Не може да бъде прочетено: " + Shown(p.path, 120) + ": " + p.reason + "\n";
  for (const PassedOver& p : answers_.skipped) passed += "Пропуснат: " + Shown(p.path, 120) + ": " + p.reason + "\n";
  if (passed.empty()) passed = "Всички файлове до тези на урока са прочетени.";
  if (passed.size() > 4000) passed.resize(4000);
  passedLabel->caption = W(passed);
  statusLabel->caption = W(answers_.files.empty() ? std::string("Не са намерени файлове с отговори.")
                                                  : std::string("Изберете ред, за да видите текста му."));
  // Files count here, not rows: a summary without answers also enables saving.
  mnu_Csv.enabled = !answers_.files.empty();
  mnu_Html.enabled = !answers_.files.empty();
}

void ClassAnswersWindow::RowChosen() {
  const int k = rowList->selected();
  // With no row selected the index is negative; this is tested before the cast, which would turn
  // it into a huge unsigned number.
  if (k < 0 || static_cast<std::size_t>(k) >= rows_.size()) return;
  const CollectedFile& file = answers_.files[rows_[static_cast<std::size_t>(k)].file];
  const CollectedAnswer& answer = file.answers[rows_[static_cast<std::size_t>(k)].answer];
  std::string text = file.student + ", задача " + std::to_string(answer.task) + ", " + LocalTime(file.time) + ", " +
                     Shown(file.path, 200) + "\n";
  if (answer.authorsSolution)
    text +=
        "Този файл е записан с „Решение на автора“ след „Консултант“: в него е решението на автора, а не "
        "написаното от ученика. Написаното е в обобщението.\n";
  answerText->SetText(Shown1251(text + "\n" + answer.text));
}

// Returns true only when the file was written. A cancelled dialog, a place inside the collected
// folders and a failed write give false, the last two with a message. The folder check must come
// before Replace, as the collected folders are only to be read.
bool ClassAnswersWindow::Export(const char* title, const char* filter, const char* proposed, const std::string& bytes) {
  FileChoice choice;
  choice.title = W(title);
  choice.filter = W(filter);
  choice.proposedName = proposed;
  choice.forSaving = true;
  const auto name = platform_.ChooseFile(choice);
  if (!name) return false;
  if (InsideFolders(*name, folders_)) {
    Tell("Файлът " + Quoted(Shown(*name, 80)) +
         " е в папка, от която се събират отговорите, а в нея нищо не се записва. Изберете друго място.");
    return false;
  }
  const WriteOutcome outcome = files_.Replace(*name, bytes);
  if (!outcome) {
    const std::string reason = WriteErrorReason(outcome.error);
    Tell("Файлът " + Quoted(Shown(*name, 80)) + " не може да бъде записан" + (reason.empty() ? "" : ": " + reason) +
         ".");
    return false;
  }
  statusLabel->caption = W("Записан е файлът " + Quoted(Shown(*name, 120)) + ".");
  return true;
}

bool ClassAnswersWindow::SaveCsv() {
  // The text is built from answers_ before the dialog opens, so it is made even when the user then
  // cancels.
  return Export("Записване на отговорите за електронна таблица", "Таблици (*.csv);;Всички файлове (*)",
                "otgovori-na-klasa.csv", AnswersCsv(answers_));
}

bool ClassAnswersWindow::SaveHtml() {
  return Export("Записване на отговорите като страница за печат", "Страници (*.html);;Всички файлове (*)",
                "otgovori-na-klasa.html", AnswersHtml(answers_));
}

void ClassAnswersWindow::Tell(const std::string& utf8) {
  // The status line is set before the box is shown, and nothing here resets it when the box
  // closes.
  statusLabel->caption = W(utf8);
  MessageBoxRequest box;
  box.title = W("Отговори на класа");
  box.text = W(utf8);
  box.icon = MessageIcon::Critical;
  platform_.ShowMessageBox(box);
}

}  // namespace lesson::tool
