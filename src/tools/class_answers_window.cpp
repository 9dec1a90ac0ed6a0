/*
 * Shows a class's collected answers as a gradebook, a list and the full texts, and lets the
 * teacher check and export them. A source of folders becomes a job in Reader, which Read and Poll
 * run at once or on another thread; its result enters the window through Present. Present replaces
 * answers_, book_ and rows_ together, because the cells and rows hold only indices into the files
 * of answers_, and CellChosen, RowChosen and ShowAnswer follow those indices. CheckPrograms runs
 * the programs beside the window, and CheckPoll stores their results in checked_ by task and text
 * digest, then calls Present again to put them into the cells. The threads hand their work over
 * through futures and an atomic counter, so the controls are changed only by the window's own
 * calls.
 */
#include "tools/class_answers_window.h"

#include "checking/class_check.h"
#include "messages/message_catalogue.h"
#include "places/class_folder.h"
#include "platform/cp1251.h"
#include "tools/answer_files.h"
#include "tools/class_workbook.h"
#include "tools/settings_checks.h"
#include "tools/system_install.h"
#include "tools/tool_text.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <stop_token>

namespace lesson::tool {

namespace {

// A twip is 1/1440 of an inch, so 1440 / 96 = 15; the least width of 1000 pixels is therefore
// 15000 twips.
constexpr float kPixel = 15;  // twips of one pixel at the usual 96 dots per inch
const char* const kFont = "Arial";
// The window's least client size in pixels, which a 1024×768 screen holds with the window's frame and
// menu bar; a larger window gives the gradebook and the texts the room.
constexpr float kLeastWidth = 1000;
constexpr float kLeastHeight = 690;
// The gradebook's columns: the student, the runs, then task 1 and on.
constexpr int kFirstTaskColumn = 2;

// UTF-8 with LF to the window's Windows-1251 with CR LF.
std::string Shown1251(const std::string& utf8) {
  // The line ends are widened before the conversion, so "a\nb" becomes "a\r\nb". The input must
  // have bare LFs: a text that already had CR LF would come out with two CRs.
  std::string text;
  for (const char c : utf8) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return W(text);
}

// The order of the tests matters: an author's solution is named as such even when it stands in a
// summary, and only an answer file can be said to have its twin in the summary.
std::string StateOf(const CollectedFile& file, const CollectedAnswer& answer) {
  if (answer.authorsSolution) return "решението на автора (записано след „Консултант“), не отговор на ученика";
  if (file.summary) return "написан (от обобщението)";
  return answer.alsoInSummary ? "записан (същият е и в обобщението)" : "записан";
}

// A check's result as its gradebook cell says it: the counts of the cases (the first difference comes
// with a click), the kind of the failure, or the compiler's first message.
std::string CellCheckText(const checking::CheckResult& result) {
  // With 3 of 5 cases passed the cell reads "3 от 5 примера". Verdicts without a wording of their
  // own take the general result text, cut for the narrow column; ShowAnswer gives that text uncut.
  switch (result.verdict) {
    case checking::Verdict::kCases:
      return std::to_string(result.passed) + " от " + std::to_string(result.total) + " примера";
    case checking::Verdict::kTimeLimit:
      return "превишено време";
    case checking::Verdict::kCrashed:
      return "спря с грешка";
    default:
      return Shown(checking::ResultText(result), 120);
  }
}

// "1 отговор", "5 отговора".
std::string AnswerCount(std::size_t n) { return std::to_string(n) + (n == 1 ? " отговор" : " отговора"); }

// What a check passed over: an answer whose file no longer holds the text collected.
std::string Unchecked(const std::string& trouble) { return "Не е проверено: " + trouble + "."; }

// Results that say nothing of the answer itself are not kept: it is checked again the next time.
bool Lasting(const checking::CheckResult& result) {
  // CheckPoll drops such results, so CheckOf finds nothing for the answer and the next
  // CheckPrograms takes it up again.
  return result.verdict != checking::Verdict::kStopped && result.verdict != checking::Verdict::kMissingTools;
}

}  // namespace

// A check that runs beside the window: the answers' keys in the order checked, and how far it is.
struct ClassAnswersWindow::RunningCheck {
  // The key at index k belongs to the result at index k: CheckPrograms fills this list and the
  // answers to check in step, and CheckPoll pairs them again by position.
  std::vector<std::pair<int, TextDigest>> keys;
  std::stop_source stop;
  // Shared with the progress callback of the checking thread, which holds its own reference, so
  // the counter lives as long as either side uses it.
  std::shared_ptr<std::atomic<std::size_t>> done = std::make_shared<std::atomic<std::size_t>>(0);
  std::string trouble;  // UTF-8: the first file that no longer held its answer's text, which is not checked
  // Declared last and so destroyed first: a future from std::async waits in its destructor for the
  // thread, and the other members are still alive while it does.
  std::future<std::vector<checking::CheckResult>> results;
};

// The third member is a function, not a folder found once: each call looks the setting up again,
// and gives nothing when none is configured.
ClassSources SystemClassSources() {
  return {SystemOwners(), SystemAccounts(), []() -> std::optional<std::string> {
            const auto setting = places::ConfiguredClassFolder(LabConfigFolders());
            return setting ? std::optional<std::string>(setting->folder) : std::nullopt;
          }};
}

// Makes the controls, then the menus, then the timers; nothing is read here, which is left to
// Load. The store must outlive the window and its readings, since Reader hands a pointer to it to
// other threads.
ClassAnswersWindow::ClassAnswersWindow(tk::Desktop& desktop, const LessonStore& store, Platform& platform,
                                       FileServices& files, ClassSources sources)
    : tk::Window(desktop, "ClassAnswers", kLeastWidth * kPixel, kLeastHeight * kPixel),
      mnu_File("mnu_AnswersFile", W("Файл")),
      mnu_ClassFolder("mnu_AnswersClassFolder", W("Папката на класа")),
      mnu_Folder("mnu_AnswersFolder", W("Избери папка…")),
      mnu_Xlsx("mnu_AnswersXlsx", W("Запиши работна книга (XLSX)…")),
      mnu_Csv("mnu_AnswersCsv", W("Запиши таблица (CSV)…")),
      mnu_Html("mnu_AnswersHtml", W("Запиши страница за печат (HTML)…")),
      mnu_Close("mnu_AnswersClose", W("Затвори")),
      mnu_Check("mnu_AnswersCheck", W("Проверка")),
      mnu_CheckPrograms("mnu_AnswersCheckPrograms", W("Провери програмите")),
      mnu_StopCheck("mnu_AnswersStopCheck", W("Спри проверката")),
      store_(store),
      platform_(platform),
      files_(files),
      sources_(std::move(sources)) {
  caption = W("Отговори на класа");
  backColour = RGB(236, 236, 236);
  fontName = kFont;
  fontSize = 9;
  resizable = true;
  scrollable = true;

  // The places are Arrange's, which follows the window's size.
  folderLabel = AddLabel();
  folderLabel->caption =
      W("Папката на класа не е зададена. Изберете папката с отговорите („Файл“, „Избери папка…“): флашка с по "
        "една папка за компютър или ученик, или папката с домашните папки на учениците.");
  auto table = std::make_unique<tk::Table>(*this, "gradebookTable", tk::Geometry{});
  table->fontName = kFont;
  table->fontSize = 8;
  table->tooltip = W("Дневник: по един ред за ученик и една колона за задача; щракнете клетка, за да видите отговора");
  table->onClick = [this] { CellChosen(); };
  // The raw pointer is for use, while owned_ keeps the control alive; the same holds for the list,
  // the text boxes, the labels and the progress bar.
  gradebookTable = table.get();
  owned_.push_back(std::move(table));
  auto list = std::make_unique<tk::ListBox>(*this, "rowList", tk::Geometry{});
  list->fontName = "DejaVu Sans Mono";  // the rows are aligned in columns
  list->fontSize = 8;
  list->tooltip = W("Всички отговори: ученик, време, задача, брой знаци и файл; изберете ред, за да видите текста");
  list->onClick = [this] { RowChosen(); };
  rowList = list.get();
  owned_.push_back(std::move(list));
  const auto textBox = [this](const char* name, const char* tooltip) {
    auto text = std::make_unique<tk::TextBox>(*this, name, tk::Geometry{});
    text->readOnly = true;
    text->fontName = "DejaVu Sans Mono";
    text->fontSize = 9;
    text->tooltip = W(tooltip);
    tk::TextBox* raw = text.get();
    owned_.push_back(std::move(text));
    return raw;
  };
  statementText = textBox("statementText", "Условието на задачата");
  answerText = textBox("answerText", "Отговорът на ученика");
  // However many files were passed over, each is named whole: the box scrolls.
  passedText = textBox("passedText", "Пропуснати файлове и папки, които не могат да бъдат прочетени");
  // The box helper sets a fixed-width font for program text; this box holds sentences and goes
  // back to the window's font.
  passedText->fontName = kFont;
  checkLabel = AddLabel();
  statusLabel = AddLabel();
  auto progress = std::make_unique<tk::ProgressBar>(*this, "checkProgress", tk::Geometry{});
  progress->tooltip = W("Докъде е стигнала проверката на програмите");
  progress->visible = false;
  checkProgress = progress.get();
  owned_.push_back(std::move(progress));
  // Must come after the last control is made, because Arrange moves each of them through its
  // pointer.
  Arrange();
  onResize = [this] { Arrange(); };

  mnu_File.children = {&mnu_ClassFolder, &mnu_Folder, &mnu_Xlsx, &mnu_Csv, &mnu_Html, &mnu_Close};
  mnu_File.mnemonic = 0;
  // The mnemonic is a position in the caption. In Windows-1251 a letter is one byte, so the byte
  // that find gives is also the letter's place: 3 for "к" in "Папката на класа". The search tells
  // capitals from small letters, so a changed caption needs its letter checked again.
  mnu_ClassFolder.mnemonic = mnu_ClassFolder.caption.get().find(W("к"));
  mnu_ClassFolder.shortcut = "Ctrl+R";
  mnu_Folder.mnemonic = mnu_Folder.caption.get().find(W("п"));
  mnu_Folder.shortcut = "Ctrl+O";
  mnu_Xlsx.mnemonic = mnu_Xlsx.caption.get().find(W("р"));
  mnu_Csv.mnemonic = mnu_Csv.caption.get().find(W("т"));
  mnu_Html.mnemonic = mnu_Html.caption.get().find(W("с"));
  mnu_Close.mnemonic = mnu_Close.caption.get().find(W("т"));
  mnu_Close.shortcut = "Ctrl+W";
  mnu_ClassFolder.onClick = [this] { ReadClassFolder(); };
  mnu_Folder.onClick = [this] { ChooseFolder(); };
  mnu_Xlsx.onClick = [this] { SaveXlsx(); };
  mnu_Csv.onClick = [this] { SaveCsv(); };
  mnu_Html.onClick = [this] { SaveHtml(); };
  mnu_Close.onClick = [this] { Close(); };
  // Decided once, as the window is made, and Load relies on it. The lookup function may be absent
  // altogether, hence the test before the call.
  mnu_ClassFolder.enabled = sources_.classFolder && sources_.classFolder().has_value();
  // There is nothing to export yet; Present switches these on when a reading has brought files.
  for (tk::MenuItem* item : {&mnu_Xlsx, &mnu_Csv, &mnu_Html}) item->enabled = false;
  mnu_Check.children = {&mnu_CheckPrograms, &mnu_StopCheck};
  mnu_Check.mnemonic = 0;
  mnu_CheckPrograms.mnemonic = 0;
  mnu_CheckPrograms.shortcut = "Ctrl+K";
  mnu_StopCheck.mnemonic = 0;
  mnu_CheckPrograms.onClick = [this] { CheckPrograms(); };
  mnu_StopCheck.onClick = [this] { StopCheck(); };
  mnu_CheckPrograms.enabled = false;
  mnu_StopCheck.enabled = false;
  menuBar = {&mnu_File, &mnu_Check};
  pollTimer.onTick = [this] { Poll(); };
  checkTimer.onTick = [this] { CheckPoll(); };
  readingTimer.onTick = [this] { ReadingPoll(); };
  readingTimer.enabled = false;
  timers = {&pollTimer, &checkTimer, &readingTimer};
  // Closed, the window is only hidden until it is made again: its check and its readings end now.
  onClosed = [this] {
    if (check_) check_->stop.request_stop();
    pollTimer.enabled = false;
    readingTimer.enabled = false;
  };
}

// Readings have no way to be stopped: futures of std::async still held in pending_ or abandoned_
// make the destruction wait until their threads have finished, so a slow folder can delay it.
ClassAnswersWindow::~ClassAnswersWindow() {
  // The checks that run end at once; the results' future then waits for their threads.
  if (check_) check_->stop.request_stop();
}

// With a class folder configured its reading starts without a click; otherwise the window keeps
// the hint to choose a folder that the constructor put in folderLabel.
void ClassAnswersWindow::Load() {
  if (mnu_ClassFolder.enabled) ReadClassFolder();
}

tk::Label* ClassAnswersWindow::AddLabel() {
  // The name takes the number of controls owned so far, which grows with each one added, so no two
  // labels share a name: the first is Label0, and the two made after the table, the list and three
  // text boxes are Label6 and Label7.
  auto label = std::make_unique<tk::Label>(*this, "Label" + std::to_string(owned_.size()), tk::Geometry{});
  label->transparent = true;
  label->fontName = kFont;
  label->fontSize = 9;
  tk::Label* raw = label.get();
  owned_.push_back(std::move(label));
  return raw;
}

void ClassAnswersWindow::Arrange() {
  // Below its least size the window scrolls; above it, the gradebook takes half of what is more, the
  // answer's texts three tenths and the list of answers the rest.
  const float width = std::max(clientWidth() / kPixel, kLeastWidth);
  const float height = std::max(clientHeight() / kPixel, kLeastHeight);
  // At the least height nothing is left over and the rows end at 680 of 690 pixels. At 890 pixels
  // there are 200 more: the table grows from 220 to 320, the texts from 170 to 230 and the list
  // from 96 to 136. The shares 0.5, 0.3 and 0.2 must add up to 1, or the bottom rows would drift
  // from the window's edge.
  const float more = height - kLeastHeight, inner = width - 20;
  const auto place = [](tk::Control& control, float left, float top, float w, float h) {
    control.Move(left * kPixel, top * kPixel, w * kPixel, h * kPixel);
  };
  float top = 6;
  place(*folderLabel, 10, top, inner, 36);
  top += 40;
  const float tableHeight = 220 + more * 0.5f, textHeight = 170 + more * 0.3f;
  place(*gradebookTable, 10, top, inner, tableHeight);
  top += tableHeight + 6;
  const float listHeight = 96 + more * 0.2f;
  place(*rowList, 10, top, inner, listHeight);
  top += listHeight + 6;
  // Whole pixels for the left box, and the right box takes what remains: at the least width inner
  // is 980, the statement gets 428 and the answer 546, starting at 444 and ending at 990 like the
  // rows above.
  const float statementWidth = std::floor((inner - 6) * 0.44f);
  place(*statementText, 10, top, statementWidth, textHeight);
  place(*answerText, 16 + statementWidth, top, inner - 6 - statementWidth, textHeight);
  top += textHeight + 6;
  place(*passedText, 10, top, inner, 60);
  top += 62;
  // Two lines each, so that a reason with a path fits whole; the last ends where the surface's margin
  // starts.
  place(*checkLabel, 10, top, inner - 170, 34);
  // The label before it is 170 pixels narrower than the row, so the two never overlap: at the
  // least width the label ends at 820 and the bar runs from 830 to 990.
  place(*checkProgress, width - 170, top + 3, 160, 14);
  top += 34;
  place(*statusLabel, 10, top, inner, 34);
}

// Gives the reading as a job that touches no control and no changing member of the window. The
// source must name at least one folder when it is the class folder, since its first is taken
// unasked.
std::function<ClassAnswers()> ClassAnswersWindow::Reader(const Source& source) const {
  // Everything the reading needs is copied in, so that it may run while the window goes on.
  const LessonStore* store = &store_;
  const AnswerFileNames names = LessonAnswerNames(store_);
  if (source.classFolder)
    return [store, names, folder = source.folders.front(), accounts = sources_.accounts] {
      // The qualification is needed: inside the class the plain name means the member function
      // without arguments, which starts a reading instead of doing one.
      return tool::ReadClassFolder(folder, *store, names, accounts);
    };
  return [store, names, folders = source.folders, owners = sources_.owners] {
    return CollectAnswers(folders, *store, names, owners);
  };
}

std::string ClassAnswersWindow::Where(const Source& source) {
  if (source.classFolder) return "папката на класа " + Quoted(Shown(source.folders.front(), 120));
  std::string where;
  for (const std::string& f : source.folders) where += (where.empty() ? "" : ", ") + Quoted(Shown(f, 120));
  return where;
}

bool ClassAnswersWindow::ReadClassFolder() {
  // The setting is asked for at each call, so a folder configured or changed while the window is
  // open is used from the next command on.
  const std::optional<std::string> folder = sources_.classFolder ? sources_.classFolder() : std::nullopt;
  if (!folder) {
    Tell(
        "Папката на класа не е зададена: ред class-folder=ПАПКА във fos9-lesson/lab.conf до настройките на "
        "кабинета. Изберете папка с „Избери папка…“.");
    return false;
  }
  Read({true, {*folder}});
  // True says that the reading was started; with background on, its answers come later through
  // ReadingPoll or Poll.
  return true;
}

void ClassAnswersWindow::ChooseFolder() {
  FileChoice choice;
  choice.title = W("Папка с отговорите на класа");
  // The dialog starts from the folder chosen by hand last time; the class folder is not proposed,
  // as it has a command of its own.
  choice.proposedName = source_.folders.empty() || source_.classFolder ? std::string() : source_.folders.front();
  choice.folder = true;
  // A cancelled choice gives no folder and leaves the window with what it shows.
  if (const auto folder = platform_.ChooseFile(choice)) Collect({*folder});
}

void ClassAnswersWindow::Collect(const std::vector<std::string>& folders) { Read({false, folders}); }

void ClassAnswersWindow::Read(const Source& source) {
  // Without background the answers are in the window when this returns, at the price of the window
  // standing still while the folders are read.
  if (!background) {
    Present(source, Reader(source)());
    return;
  }
  // The reading of the folder left behind ends on its own and is dropped.
  if (pending_.valid()) abandoned_.push_back(std::move(pending_));
  // Kept apart from source_, which goes on naming the folders of the answers still on show until
  // Present takes the new ones in.
  pendingSource_ = source;
  pending_ = std::async(std::launch::async, Reader(source));
  readingTimer.enabled = true;
  // The message is remembered so that Present can recognise it in the label and replace it, while
  // leaving a message that came later alone.
  readingSaid_ = W((source.classFolder ? "Чете се " : "Четат се отговорите от ") + Where(source) + "…");
  statusLabel->caption = readingSaid_;
}

// Takes in the pending reading if it is ready. False means that it still runs; true means that
// nothing is pending any more, whether or not there was something to show.
bool ClassAnswersWindow::TakeInReading() {
  const auto finished = [](const std::future<ClassAnswers>& reading) {
    return reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  };
  // Only finished readings are erased: destroying the future of one that still runs would hold the
  // window until its thread ended.
  std::erase_if(abandoned_, finished);
  if (pending_.valid() && !finished(pending_)) return false;
  // The timer stays on while abandoned readings remain, so that they are cleared away later even
  // when nothing new is pending.
  readingTimer.enabled = !abandoned_.empty();
  // get() empties the future, which is how Poll sees that the next reading may start. An exception
  // thrown in the reading comes out here.
  if (pending_.valid()) Present(pendingSource_, pending_.get());
  return true;
}

void ClassAnswersWindow::ReadingPoll() { TakeInReading(); }

void ClassAnswersWindow::Poll() {
  // Before the first answers are shown there is no source to read again.
  if (source_.folders.empty()) return;
  // At most one reading is pending: when a folder takes longer to read than the polling interval,
  // the tick only looks whether it is done instead of starting another on top.
  if (pending_.valid()) {
    TakeInReading();
    return;
  }
  if (background) {
    // Unlike Read, a repeated reading leaves the status line alone, so the teacher's last message
    // is not wiped at each tick.
    pendingSource_ = source_;
    pending_ = std::async(std::launch::async, Reader(source_));
    readingTimer.enabled = true;
  } else {
    Present(source_, Reader(source_)());
  }
}

// Puts a reading into the window and keeps the teacher's place in it when the source is the same.
// It runs for new folders, for each repeated reading and after a check, so what has not changed
// should stay untouched. The caller may pass source_ itself.
void ClassAnswersWindow::Present(const Source& source, ClassAnswers answers) {
  // Compared before source_ is overwritten below; afterwards the two would look the same each
  // time.
  const bool sameSource = source.classFolder == source_.classFolder && source.folders == source_.folders;
  const int chosenRow = sameSource ? gradebookTable->selectedRow() : -1;
  const int chosenColumn = sameSource ? gradebookTable->selectedColumn() : -1;
  // The student is remembered by name, from the old book_, because row numbers shift: when a new
  // student sorts before the one in row 3, that one is in row 4 after the reading.
  const std::string chosenStudent = chosenRow >= 0 ? book_.rows[static_cast<std::size_t>(chosenRow)].student : "";
  source_ = source;
  answers_ = std::move(answers);
  // The cells point into answers_.files by index, so the book must be built again whenever
  // answers_ is replaced, and after it.
  book_ = BuildGradebook(answers_, TasksWithStatement(store_));
  // The new cells carry no checks, so known results are put back by task and digest. An answer
  // changed since then has another digest and shows no result until it is checked.
  for (GradebookRow& row : book_.rows)
    for (GradebookCell& cell : row.cells)
      if (cell.state != CellState::kEmpty)
        if (const checking::CheckResult* result = CheckOf(answers_.files[cell.file].answers[cell.answer]))
          cell.check = CellCheckText(*result);
  // Repeated reading begins only when a first reading has been shown.
  pollTimer.enabled = true;

  // The gradebook: the student, one column per task, the runs.
  std::vector<std::string> headers{W("Ученик"), W("Уроци")};
  // Two headers stand before the tasks, in agreement with kFirstTaskColumn; CellChosen computes
  // the task from the column on that basis.
  for (int t = 1; t <= book_.tasks; ++t) headers.push_back(W("Задача " + std::to_string(t)));
  tk::Table::Rows cells;
  for (const GradebookRow& row : book_.rows) {
    std::string runs;
    bool marked = false;
    for (const std::size_t k : row.runs) marked = marked || !RunMarks(answers_.runs[k]).empty();
    // For three runs, one of them marked, the cell reads "! 3: " and then the latest run, since
    // the runs are ordered by their end. The mark warns of trouble in any of them, not just in the
    // one spelled out.
    if (!row.runs.empty())
      runs = (marked ? "! " : "") + std::to_string(row.runs.size()) + ": " + RunText(answers_.runs[row.runs.back()]);
    std::vector<std::string> line{W(row.student), W(runs)};
    for (const GradebookCell& cell : row.cells) line.push_back(W(CellText(cell)));
    cells.push_back(std::move(line));
  }
  gradebookTable->SetContents(std::move(headers), std::move(cells));
  // Stays -1 when nobody was chosen or the student is no longer in the book; then the selection is
  // cleared, and its column with it.
  int again = -1;
  for (std::size_t r = 0; r < book_.rows.size(); ++r)
    if (!chosenStudent.empty() && book_.rows[r].student == chosenStudent) again = static_cast<int>(r);
  gradebookTable->SetSelected(again, again >= 0 ? chosenColumn : -1);

  // Every answer, one row each.
  std::vector<Row> rows;
  StringList lines;
  std::size_t width = 6;
  for (const CollectedFile& file : answers_.files) width = std::max(width, Characters(file.student));
  // The name column is as wide as the longest name, but between 6 and 30 characters: a longest
  // name of 12 gives 12, one of 45 gives 30.
  width = std::min<std::size_t>(width, 30);
  for (std::size_t f = 0; f < answers_.files.size(); ++f) {
    const CollectedFile& file = answers_.files[f];
    for (std::size_t a = 0; a < file.answers.size(); ++a) {
      const CollectedAnswer& answer = file.answers[a];
      // Added in step with the line below it, so that the number of a list line is also an index
      // into rows_.
      rows.push_back({f, a});
      std::string row = Column(file.student, width) + Column(LocalTime(file.time), 16) +
                        Column("задача " + std::to_string(answer.task), 10) +
                        Column(std::to_string(answer.characters) + " знака", 12) +
                        Shown(std::filesystem::path(file.path).filename().string(), 120);
      if (answer.authorsSolution) row += "  РЕШЕНИЕ НА АВТОРА, не отговор";
      if (answer.alsoInSummary) row += "  (и в обобщението)";
      lines.add(W(row));
    }
  }
  // The lines are compared by their text; when a repeated reading brings the same ones, the list
  // is not refilled and keeps its selection.
  bool sameRows = sameSource && lines.count() == rowList->count();
  for (int k = 0; sameRows && k < lines.count(); ++k) sameRows = lines.at(k) == rowList->list().at(k);
  // Replaced even when the lines are the same: a file without answers makes no line, yet it moves
  // the indices of the files after it.
  rows_ = std::move(rows);
  if (!sameRows) {
    rowList->SetSelected(-1);
    rowList->list().clear();
    for (int k = 0; k < lines.count(); ++k) rowList->list().add(lines.at(k));
    // With a student still chosen the two texts are filled anew by CellChosen below; otherwise
    // they could belong to an answer no longer listed.
    if (again < 0) {
      statementText->SetText({});
      answerText->SetText({});
    }
  }
  // Has to wait until the book, the answers and the table's selection are all the new ones, since
  // it reads all three.
  if (again >= 0) CellChosen();

  const std::string where = source_.classFolder ? "Папката на класа " + Quoted(Shown(source_.folders.front(), 120))
                                                : "Отговори от " + Where(source_);
  const auto count = [](std::size_t n, const char* one, const char* more) {
    return std::to_string(n) + " " + (n == 1 ? one : more);
  };
  folderLabel->caption = W(
      where + ": " + count(book_.rows.size(), "ученик", "ученици") + ", " + count(rows_.size(), "отговор", "отговора") +
      (source_.classFolder ? ", " + count(answers_.runs.size(), "урок", "урока") : "") + ". Прозорецът чете " +
      (source_.classFolder || source_.folders.size() == 1 ? "папката" : "папките") + " отново на всеки " +
      std::to_string(kPollMs / 1000) + " секунди.");
  std::string passed;
  for (const PassedOver& p : answers_.unreadable)
    passed += "Не може да бъде прочетено: " + Shown(p.path, 120) + ": " + p.reason + "\n";
  for (const PassedOver& p : answers_.skipped) passed += "Пропуснат: " + Shown(p.path, 120) + ": " + p.reason + "\n";
  if (passed.empty()) passed = "Всички файлове до тези на урока са прочетени.";
  if (passed.ends_with("\n")) passed.pop_back();
  // Set only when it differs, so a reading that finds nothing new does not disturb a box the
  // teacher may be scrolling.
  if (std::string shown = Shown1251(passed); shown != passedText->text()) passedText->SetText(std::move(shown));
  // The hint follows what is shown; a message of a save or a failure stays until the next one.
  const std::string none = W("Не са намерени файлове с отговори."),
                    hint = W("Щракнете клетка от дневника или ред, за да видите отговора.");
  // What could not be read is said first, with its reason, until a reading reads it.
  std::string trouble;
  // With three unreadable places the first is named with its reason, followed by "и още 2"; the
  // full list is in passedText.
  if (const std::size_t n = answers_.unreadable.size(); n > 0)
    trouble = W("Не може да бъде прочетено: " + Quoted(Shown(answers_.unreadable.front().path, 120)) + ": " +
                answers_.unreadable.front().reason +
                (n > 1 ? " (и още " + std::to_string(n - 1) + " – вижте списъка под отговорите)." : "."));
  const std::string& said = statusLabel->caption.get();
  // True when the label still shows the words of the reading or of the last trouble, both of which
  // are now out of date. After a save it shows the saved file's name, matches neither, and is
  // kept. This is settled before the caption is set, because said refers to the caption itself.
  const bool readingEnded =
      (!readingSaid_.empty() && said == readingSaid_) || (!troubleSaid_.empty() && said == troubleSaid_);
  if (!trouble.empty() && (readingEnded || said.empty() || said == none || said == hint))
    statusLabel->caption = trouble;
  else if ((again < 0 && (said.empty() || said == none || said == hint)) || readingEnded)
    statusLabel->caption = answers_.files.empty() ? none : hint;
  // Remembered even when another message kept it off the label; when empty, it stops the next call
  // from taking an old trouble for a current one.
  troubleSaid_ = trouble;
  for (tk::MenuItem* item : {&mnu_Xlsx, &mnu_Csv, &mnu_Html}) item->enabled = !answers_.files.empty();
  // Checking is offered only while no check runs, so CheckPoll must clear check_ before it comes
  // here.
  mnu_CheckPrograms.enabled = !answers_.files.empty() && !check_;
}

// Null when this text has not been checked for this task. The task is part of the key because the
// same program may be right for one task and wrong for another. The pointer leads into checked_,
// so the callers use it at once.
const checking::CheckResult* ClassAnswersWindow::CheckOf(const CollectedAnswer& answer) const {
  const auto at = checked_.find({answer.task, DigestOf(answer)});
  return at == checked_.end() ? nullptr : &at->second;
}

// Collects the texts on the window's side, then starts the check on another thread and returns.
// False means that none was started: one is running, there is nothing left to check, or no text
// could be read.
bool ClassAnswersWindow::CheckPrograms() {
  if (check_) return false;
  // Each cell's answer once; a text of a task checked before keeps its result.
  auto check = std::make_unique<RunningCheck>();
  std::set<std::pair<int, TextDigest>> seen;
  std::vector<checking::AnswerToCheck> toCheck;
  std::string trouble;  // the first file that no longer holds its answer's text
  for (const GradebookRow& row : book_.rows)
    for (const GradebookCell& cell : row.cells) {
      if (cell.state == CellState::kEmpty) continue;
      const CollectedAnswer& answer = answers_.files[cell.file].answers[cell.answer];
      const std::pair<int, TextDigest> key{answer.task, DigestOf(answer)};
      // When two students handed in the same text for a task, it is checked once, and Present
      // finds the result for both cells by their common key.
      if (CheckOf(answer) || seen.contains(key)) continue;
      // The text is read from its file for the check, only when it is still the one collected.
      const auto texts = TextsOf(answers_.files[cell.file], trouble.empty() ? &trouble : nullptr);
      // The key is not marked as seen here, so another file with the same text can still supply
      // it. Only the first trouble is kept, as the call above asks for a reason while there is
      // none yet.
      if (!texts) continue;
      seen.insert(key);
      check->keys.push_back(key);
      // The texts come in the order of the file's answers, so the cell's answer index fits both.
      toCheck.push_back({answer.task, (*texts)[cell.answer]});
    }
  check->trouble = trouble;
  if (toCheck.empty()) {
    if (!trouble.empty()) {
      checkLabel->caption = W(Unchecked(trouble));
      return false;
    }
    checkLabel->caption =
        W(book_.rows.empty() ? "В дневника няма отговори за проверка." : "Всички отговори в дневника са проверени.");
    return false;
  }
  // Noted before the start, for the message at the end. The check runs even so; results that say
  // tools are missing are not kept by CheckPoll.
  missingTools_ = checking::MissingToolsText(checking::MissingTools());
  // The thread gets its own answers and options, a stop token and a share of the counter, and
  // nothing of the window, which can go on reading folders and replacing answers_ meanwhile.
  check->results = std::async(std::launch::async, [answers = std::move(toCheck), options = checkOptions,
                                                   stop = check->stop.get_token(), done = check->done] {
    const auto progress = [done](std::size_t n, std::size_t) { *done = n; };
    return checking::CheckAnswers(answers, options, progress, stop);
  });
  check_ = std::move(check);
  mnu_CheckPrograms.enabled = false;
  mnu_StopCheck.enabled = true;
  checkTimer.enabled = true;
  checkProgress->maximum = static_cast<int>(check_->keys.size());
  checkProgress->value = 0;
  checkProgress->visible = true;
  // Called at once so that the label shows the state without waiting for the timer's first tick.
  CheckPoll();
  return true;
}

void ClassAnswersWindow::StopCheck() {
  if (!check_) return;
  // Only a request: the thread ends in its own time, and CheckPoll then takes in what was checked
  // up to that point.
  check_->stop.request_stop();
  mnu_StopCheck.enabled = false;
  checkLabel->caption = W("Проверката спира…");
}

// Shows the progress while the check runs and, once it has ended, stores the results and frees the
// window for the next check.
void ClassAnswersWindow::CheckPoll() {
  if (!check_) return;
  const std::size_t total = check_->keys.size(), done = *check_->done;
  if (check_->results.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    checkProgress->value = static_cast<int>(done);
    // After a stop request the label keeps saying that the check is stopping, instead of returning
    // to the count.
    if (!check_->stop.stop_requested())
      checkLabel->caption = W("Проверени " + std::to_string(done) + " от " + AnswerCount(total) + "…");
    return;
  }
  const std::vector<checking::CheckResult> results = check_->results.get();
  std::size_t kept = 0;
  // Both bounds are tested because the pairing by index needs a key for each result; fewer results
  // than keys leaves the rest unchecked.
  for (std::size_t k = 0; k < results.size() && k < total; ++k)
    if (Lasting(results[k])) {
      checked_[check_->keys[k]] = results[k];
      ++kept;
    }
  // This and the trouble are copied out first, because check_ is emptied two lines further on.
  const bool stopped = check_->stop.stop_requested();
  const std::string trouble = check_->trouble;
  // Before Present, which offers the check command again only when check_ is empty.
  check_.reset();
  checkTimer.enabled = false;
  mnu_StopCheck.enabled = false;
  checkProgress->visible = false;
  std::string said;
  // A stop is reported before missing tools, with the number of lasting results: 4 kept of 10
  // reads "проверени 4 от 10 отговора". Otherwise missing tools explain why nothing was checked,
  // and only after both is success announced.
  if (stopped)
    said = "Проверката е спряна: проверени " + std::to_string(kept) + " от " + AnswerCount(total) +
           ", останалите не са проверени.";
  else if (!missingTools_.empty())
    said = "Програмите не са проверени: " + missingTools_ + ".";
  else
    said = total == 1 ? std::string("Проверен е 1 отговор.") : "Проверени са всички " + AnswerCount(total) + ".";
  checkLabel->caption = W(trouble.empty() ? said : said + " " + Unchecked(trouble));
  // Shows the same answers again so that the cells take up their results. Present moves its
  // argument into answers_, so it is given a copy; the unchanged source keeps the teacher's
  // selection.
  Present(source_, ClassAnswers(answers_));
}

void ClassAnswersWindow::CellChosen() {
  const int r = gradebookTable->selectedRow(), c = gradebookTable->selectedColumn();
  // A negative row means that nothing is selected.
  if (r < 0 || static_cast<std::size_t>(r) >= book_.rows.size()) return;
  const GradebookRow& row = book_.rows[static_cast<std::size_t>(r)];
  // Column 2 gives task 1 and column 5 gives task 4. Columns 0 and 1 give -1 and 0, fail the test
  // and fall through to the list of runs.
  if (const int t = c - kFirstTaskColumn + 1; t >= 1 && t <= book_.tasks) {
    const GradebookCell& cell = row.cells[static_cast<std::size_t>(t - 1)];
    statementText->SetText(Shown1251("Задача " + std::to_string(t) + "\n" + TaskStatement(store_, t)));
    if (cell.state == CellState::kEmpty)
      answerText->SetText(Shown1251(row.student + ", задача " + std::to_string(t) + ": няма отговор."));
    else
      ShowAnswer(cell.file, cell.answer);
    return;
  }
  // The student's own column and the runs' column: every run of the student.
  statementText->SetText({});
  std::string text = row.student + "\n";
  // Answers gathered from folders have no run records, so the row has no runs to list.
  if (row.runs.empty()) text += "\nЗа тези отговори няма записи на уроците: те са от домашните папки.";
  for (const std::size_t k : row.runs)
    text += "\n" + Shown(answers_.runs[k].machine, 60) + ": " + RunText(answers_.runs[k]);
  answerText->SetText(Shown1251(text));
}

void ClassAnswersWindow::RowChosen() {
  const int k = rowList->selected();
  // The number is negative after Present has cleared the selection; the upper bound guards the
  // index into rows_.
  if (k < 0 || static_cast<std::size_t>(k) >= rows_.size()) return;
  const Row& row = rows_[static_cast<std::size_t>(k)];
  const int task = answers_.files[row.file].answers[row.answer].task;
  statementText->SetText(Shown1251("Задача " + std::to_string(task) + "\n" + TaskStatement(store_, task)));
  ShowAnswer(row.file, row.answer);
}

// Writes a heading with the answer's origin, then its warnings and check, then the text. f and a
// must be indices of the present answers_, as the cells and rows_ hold them.
void ClassAnswersWindow::ShowAnswer(std::size_t f, std::size_t a) {
  const CollectedFile& file = answers_.files[f];
  const CollectedAnswer& answer = file.answers[a];
  std::string text = file.student + ", задача " + std::to_string(answer.task) + ", " + LocalTime(file.time) + ", " +
                     Shown(file.path, 200) + "\n" + StateOf(file, answer) + ", " + std::to_string(answer.characters) +
                     " знака\n";
  // The record is -1 for a file that did not come from the class folder, and there are then no
  // marks to show.
  if (file.record >= 0)
    if (const std::string marks = RunMarks(answers_.runs[static_cast<std::size_t>(file.record)]); !marks.empty())
      text += "Внимание: " + marks + "\n";
  if (answer.authorsSolution)
    text +=
        "Този файл е записан с „Решение на автора“ след „Консултант“: в него е решението на автора, а не "
        "написаното от ученика. Написаното е в обобщението.\n";
  if (const checking::CheckResult* result = CheckOf(answer))
    text += "Проверка: " + checking::ResultText(*result) + "\n";
  // The text as it was collected, read again from its file; never another one in its place.
  std::string trouble;
  // The file is read at each showing, since answers_ keeps only digests and places. When it no
  // longer holds the collected text, the reason stands in its place, under the heading that is
  // still shown.
  const auto texts = TextsOf(file, &trouble);
  text += texts ? "\n" + (*texts)[a] : "\nТекстът на отговора не е показан: " + trouble + ".";
  answerText->SetText(Shown1251(text));
}

// Common path of the three exports: choose a name, refuse a place among the sources, write in
// pieces, report. False covers a cancelled choice too, which shows no message.
bool ClassAnswersWindow::Export(const char* title, const char* filter, const char* proposed,
                                const ExportContent& content) {
  FileChoice choice;
  choice.title = W(title);
  choice.filter = W(filter);
  choice.proposedName = proposed;
  choice.forSaving = true;
  const auto name = platform_.ChooseFile(choice);
  if (!name) return false;
  // An export written there could be met by the next reading of the folder, and the folders being
  // collected from are only to be read.
  if (InsideFolders(*name, source_.folders)) {
    Tell("Файлът " + Quoted(Shown(*name, 80)) +
         " е в папка, от която се събират отговорите, а в нея нищо не се записва. Изберете друго място.");
    return false;
  }
  std::string trouble;
  // The content writes through put and fills trouble when an answer's file has changed; its false
  // result makes the whole write fail.
  const WriteOutcome outcome =
      files_.ReplaceInPieces(*name, [&](const FileServices::Put& put) { return content(put, &trouble); });
  if (!outcome) {
    // A reason given by the content comes first, as it names the file at fault; the write error is
    // used when the content gave none.
    const std::string reason = trouble.empty() ? WriteErrorReason(outcome.error) : trouble;
    Tell("Файлът " + Quoted(Shown(*name, 80)) + " не може да бъде записан" + (reason.empty() ? "" : ": " + reason) +
         ".");
    return false;
  }
  statusLabel->caption = W("Записан е файлът " + Quoted(Shown(*name, 120)) + ".");
  return true;
}

bool ClassAnswersWindow::SaveXlsx() {
  return Export("Записване на дневника и отговорите като работна книга", "Работни книги (*.xlsx);;Всички файлове (*)",
                "otgovori-na-klasa.xlsx", [this](const FileServices::Put& put, std::string* trouble) {
                  // The workbook is also given the gradebook, which carries the check results
                  // Present put into its cells; the other two exports get the answers alone.
                  return WriteAnswersWorkbook(answers_, book_, store_, put, trouble);
                });
}

bool ClassAnswersWindow::SaveCsv() {
  return Export(
      "Записване на отговорите за електронна таблица", "Таблици (*.csv);;Всички файлове (*)", "otgovori-na-klasa.csv",
      [this](const FileServices::Put& put, std::string* trouble) { return WriteAnswersCsv(answers_, put, trouble); });
}

bool ClassAnswersWindow::SaveHtml() {
  return Export("Записване на отговорите като страница за печат", "Страници (*.html);;Всички файлове (*)",
                "otgovori-na-klasa.html", [this](const FileServices::Put& put, std::string* trouble) {
                  return WriteAnswersHtml(answers_, put, trouble);
                });
}

// Says it twice: the box demands attention now, and the status line keeps the words after the box
// is closed. Present does not count them among the messages it may replace, so repeated readings
// leave them there.
void ClassAnswersWindow::Tell(const std::string& utf8) {
  statusLabel->caption = W(utf8);
  MessageBoxRequest box;
  box.title = W("Отговори на класа");
  box.text = W(utf8);
  box.icon = MessageIcon::Critical;
  platform_.ShowMessageBox(box);
}

}  // namespace lesson::tool
