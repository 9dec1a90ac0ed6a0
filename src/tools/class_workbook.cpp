/*
 * Builds a workbook of two sheets, one row per student and one row per answer, and hands its bytes
 * to the caller. The sheets are filled one after the other from the same collected answers, then
 * the workbook is closed into a temporary folder, read back in pieces and passed to the caller's
 * function. In the library's constant-memory mode a row cannot be returned to once a later one is
 * begun, so both sheets are written strictly from the top down. Any failure along the way makes
 * the whole result false.
 */
#include "tools/class_workbook.h"

#include "tools/answer_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <xlsxwriter.h>

namespace lesson::tool {

namespace {

// A cell holds at most this many characters.
constexpr std::size_t kLongestCell = 32767;
// The finished workbook is given on in pieces of this size.
constexpr std::size_t kGivenPiece = 64 * 1024;

// A text as a cell holds it: without control characters (which XML cannot carry) but the tab and the
// line break, and cut at the cell's limit.
std::string CellString(const std::string& utf8) {
  std::string text;
  std::size_t characters = 0;
  for (const char c : WithoutControls(utf8)) {
    // Counts characters and not bytes: UTF-8 continuation bytes (10xxxxxx) are passed over, so the
    // two bytes of "ж" count once. The cut falls on a first byte and never splits a character.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters > kLongestCell) break;
    text += c;
  }
  return text;
}

// A thin view that owns nothing: the worksheet and the format belong to the workbook and are gone
// after workbook_close.
class Sheet {
 public:
  Sheet(lxw_workbook* book, const char* name, lxw_format* wrap)
      : sheet_(workbook_add_worksheet(book, name)), wrap_(wrap) {}
  // False when the library could not add the worksheet; the writing methods do not check this
  // themselves.
  explicit operator bool() const { return sheet_ != nullptr; }
  void Text(lxw_row_t row, lxw_col_t column, const std::string& utf8, bool wrapped = false) {
    // An empty text leaves the cell unwritten.
    if (!utf8.empty()) worksheet_write_string(sheet_, row, column, CellString(utf8).c_str(), wrapped ? wrap_ : nullptr);
  }
  void Number(lxw_row_t row, lxw_col_t column, double value) {
    worksheet_write_number(sheet_, row, column, value, nullptr);
  }
  void Width(lxw_col_t first, lxw_col_t last, double width) {
    worksheet_set_column(sheet_, first, last, width, nullptr);
  }
  lxw_worksheet* sheet() { return sheet_; }

 private:
  lxw_worksheet* sheet_;
  lxw_format* wrap_;
};

// The author's solution is tested first, as in BuildGradebook. A merged answer has lost its own
// row under the summary, so the longer label is what still shows it was there.
std::string StateName(const CollectedFile& file, const CollectedAnswer& answer) {
  if (answer.authorsSolution) return "решение на автора";
  if (file.summary) return "написан";
  return answer.alsoInSummary ? "записан (и в обобщението)" : "записан";
}

void GradebookSheet(Sheet& sheet, const ClassAnswers& answers, const Gradebook& book) {
  // Tasks start at column 3, so with 5 tasks they fill columns 3 to 7, the runs go to 8 and the
  // notes to 9.
  const lxw_col_t firstTask = 3, runsColumn = firstTask + static_cast<lxw_col_t>(book.tasks);
  sheet.Text(0, 0, "Ученик");
  sheet.Text(0, 1, "Акаунт");
  sheet.Text(0, 2, "Име");
  for (int t = 1; t <= book.tasks; ++t)
    sheet.Text(0, firstTask + static_cast<lxw_col_t>(t - 1), "Задача " + std::to_string(t));
  sheet.Text(0, runsColumn, "Уроци");
  sheet.Text(0, runsColumn + 1, "Бележки");
  lxw_row_t row = 1;
  for (const GradebookRow& r : book.rows) {
    sheet.Text(row, 0, r.student);
    sheet.Text(row, 1, r.account);
    sheet.Text(row, 2, r.fullName);
    for (std::size_t t = 0; t < r.cells.size(); ++t)
      sheet.Text(row, firstTask + static_cast<lxw_col_t>(t), CellText(r.cells[t]));
    std::string runs, marks;
    for (const std::size_t k : r.runs) {
      // One line for each run, in the row's order by end. Runs without marks add no line to the
      // notes, so the lines of the two cells need not match.
      runs += (runs.empty() ? "" : "\n") + RunText(answers.runs[k]);
      if (const std::string m = RunMarks(answers.runs[k]); !m.empty()) marks += (marks.empty() ? "" : "\n") + m;
    }
    sheet.Text(row, runsColumn, runs, true);
    sheet.Text(row, runsColumn + 1, marks, true);
    ++row;
  }
  sheet.Width(0, 0, 28);
  sheet.Width(1, 2, 16);
  // Without tasks the range would run backwards, from 3 to 2.
  if (book.tasks > 0) sheet.Width(firstTask, runsColumn - 1, 18);
  sheet.Width(runsColumn, runsColumn + 1, 44);
  worksheet_freeze_panes(sheet.sheet(), 1, 1);
}

// False when a file no longer holds the text collected.
bool AnswersSheet(Sheet& sheet, const ClassAnswers& answers, const LessonStore& store, std::string* trouble) {
  const char* const headers[] = {"Ученик",    "Акаунт", "Име",  "Компютър", "Време",  "Задача",
                                 "Състояние", "Знаци",  "Файл", "Условие",  "Отговор"};
  for (lxw_col_t c = 0; c < std::size(headers); ++c) sheet.Text(0, c, headers[c]);
  lxw_row_t row = 1;
  for (const CollectedFile& file : answers.files) {
    // The texts are fetched again for one file at a time, so the whole class's answers are never
    // held at once.
    const auto texts = TextsOf(file, trouble);
    if (!texts) return false;
    for (std::size_t k = 0; k < file.answers.size(); ++k) {
      const CollectedAnswer& a = file.answers[k];
      sheet.Text(row, 0, file.student);
      sheet.Text(row, 1, file.account);
      sheet.Text(row, 2, file.fullName);
      // A negative record means the file belongs to no listed run, and the machine cell stays
      // empty.
      if (file.record >= 0) sheet.Text(row, 3, answers.runs[static_cast<std::size_t>(file.record)].machine);
      sheet.Text(row, 4, LocalTime(file.time));
      sheet.Number(row, 5, a.task);
      sheet.Text(row, 6, StateName(file, a));
      sheet.Number(row, 7, static_cast<double>(a.characters));
      sheet.Text(row, 8, std::filesystem::path(file.path).filename().string());
      sheet.Text(row, 9, TaskStatement(store, a.task), true);
      // Relies on the texts coming in the order of file.answers, as MergeSummaries left them.
      sheet.Text(row, 10, (*texts)[k], true);
      ++row;
    }
  }
  sheet.Width(0, 0, 28);
  sheet.Width(1, 4, 16);
  sheet.Width(6, 6, 24);
  sheet.Width(8, 8, 30);
  sheet.Width(9, 10, 60);
  worksheet_freeze_panes(sheet.sheet(), 1, 1);
  return true;
}

}  // namespace

// Nothing is given to put until the workbook has been closed without error. A failure after that
// may leave some pieces already given, so on false the receiver must discard them.
bool WriteAnswersWorkbook(const ClassAnswers& answers, const Gradebook& book, const LessonStore& store,
                          const ExportPut& put, std::string* trouble) {
  // The library writes only to a file: one in a folder of this run's own, given on in pieces and removed.
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/lesson-workbook-XXXXXX";
  // mkdtemp replaces the X's in the string itself, so from here on folder holds the real name.
  if (!::mkdtemp(folder.data())) return false;
  const std::string name = folder + "/otgovori.xlsx";
  bool made = false;
  // Each row goes to the library's file in the folder once the next is begun, and each text is
  // written in its cell, so that the memory the library holds does not grow with the class's answers.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  // The library is given a pointer into folder, which must therefore stay unchanged until the
  // workbook is closed.
  options.tmpdir = folder.data();
  if (lxw_workbook* workbook = workbook_new_opt(name.c_str(), &options)) {
    lxw_format* wrap = workbook_add_format(workbook);
    format_set_text_wrap(wrap);
    format_set_align(wrap, LXW_ALIGN_VERTICAL_TOP);
    Sheet gradebook(workbook, "Дневник", wrap), all(workbook, "Отговори", wrap);
    bool whole = gradebook && all;
    if (whole) {
      GradebookSheet(gradebook, answers, book);
      whole = AnswersSheet(all, answers, store, trouble);
    }
    // The close stands first in the condition so that it runs, and frees the workbook, even when a
    // sheet failed.
    made = workbook_close(workbook) == LXW_NO_ERROR && whole;
  }
  if (made) {
    std::ifstream in(name, std::ios::binary);
    std::string piece(kGivenPiece, '\0');
    // The last, short read fails but still counts its bytes, so the tail is given too: 150000
    // bytes go as 65536, 65536 and 18928.
    while (made && in.read(piece.data(), static_cast<std::streamsize>(piece.size())).gcount() > 0)
      made = put(std::string_view(piece.data(), static_cast<std::size_t>(in.gcount())));
    // Also catches a workbook that could not be opened, where the loop gives nothing and the end
    // is never reached.
    if (in.bad() || !in.eof()) made = false;
  }
  std::error_code error;
  // Runs after success and failure alike; with the error code, a removal that fails neither throws
  // nor changes the result.
  std::filesystem::remove_all(folder, error);
  return made;
}

std::optional<std::string> AnswersWorkbook(const ClassAnswers& answers, const Gradebook& book,
                                           const LessonStore& store) {
  // Keeps the outcome beside the bytes, so that a partly gathered workbook is dropped and not
  // returned.
  bool made = false;
  std::string bytes =
      Gathered([&](const ExportPut& put) { return made = WriteAnswersWorkbook(answers, book, store, put); });
  if (!made) return std::nullopt;
  return bytes;
}

}  // namespace lesson::tool
