#include "tools/answer_files.h"

#include "config/answers_summary.h"
#include "places/error_reason.h"
#include "platform/cp1251.h"
#include "platform/numbers.h"
#include "tools/tool_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <utility>

namespace lesson::tool {

namespace {

constexpr int kMostTasks = 40;

bool Digits(std::string::const_iterator from, std::string::const_iterator to) {
  return from != to && std::all_of(from, to, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Windows-1251 with CR LF to UTF-8 with LF.
std::string Readable(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t k = 0; k < bytes.size(); ++k)
    if (!(bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n')) text += bytes[k];
  return cp1251::ToUtf8(text);
}

// The author's solution of task t as the lesson shows it and "Решение на автора" saves it.
std::string AuthorsSolution(const LessonStore& store, int t) {
  if (t < 0 || t >= static_cast<int>(store.Uslowie_L.size())) return {};
  double first = 0;
  if (!StrictNumber(store.Redowe_L[2].at(t), first)) return {};
  const StringList& lines = store.Uslowie_L[static_cast<std::size_t>(t)];
  std::string solution;
  for (int i = ToInt32(first); i < lines.count(); ++i) solution += "\r\n" + lines.at(i);
  return solution;
}

}  // namespace

int AnswerTask(const std::string& name, const std::string& code) {
  std::string lower = name, prefix = code + "_";
  for (std::string* s : {&lower, &prefix})
    for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.size() != prefix.size() + 6 || !lower.starts_with(prefix) || !lower.ends_with(".txt")) return 0;
  const auto digits = lower.cbegin() + static_cast<std::ptrdiff_t>(prefix.size());
  if (!Digits(digits, digits + 2)) return 0;
  const int task = (digits[0] - '0') * 10 + (digits[1] - '0');
  return task >= 1 && task <= kMostTasks ? task : 0;
}

bool SummaryName(const std::string& name, const std::vector<std::string>& summaryNames) {
  for (const std::string& s : summaryNames) {
    if (name == s) return true;
    // The lesson numbers its kept copies with three digits and goes on with more after .999.
    if (name.size() >= s.size() + 4 && name.starts_with(s) && name[s.size()] == '.' &&
        Digits(name.cbegin() + static_cast<std::ptrdiff_t>(s.size()) + 1, name.cend()))
      return true;
  }
  return false;
}

std::string FolderReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "нямате право да я четете";
    case ENOENT:
      return "няма такава папка";
    case ENOTDIR:
      return "това не е папка";
    default:
      return places::ErrorReason(error);
  }
}

std::string FileReason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "нямате право да го четете";
    case ENOENT:
      return "файлът изчезна, докато се четеше папката";
    default:
      return places::ErrorReason(error);
  }
}

std::string ReadReason(const BoundedFile& file) {
  if (file.error != 0) return FileReason(file.error);
  return file.problem == ReadProblem::kNoPermission ? FileReason(EACCES) : FileReason(EIO);
}

CollectedAnswer Answer(int task, const std::string& bytes) {
  CollectedAnswer answer;
  answer.task = task;
  answer.text = Readable(bytes);
  // A line break counts as one character, as the student typed it, not as the file's CR LF.
  answer.characters = Characters(answer.text);
  return answer;
}

std::optional<std::vector<CollectedAnswer>> SummaryAnswers(const std::string& bytes) {
  const std::string header = SummaryHeader();
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  if (lines.empty() || lines[0] != header) return std::nullopt;
  const std::string marker = W("Задача  ");
  std::vector<CollectedAnswer> answers;
  std::vector<std::string> text;
  int task = 0;
  const auto finish = [&] {
    if (task == 0) return;
    std::string joined;
    for (std::size_t k = 0; k < text.size(); ++k) joined += (k ? "\r\n" : "") + text[k];
    answers.push_back(Answer(task, joined));
  };
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    int number = 0;
    if (line.starts_with(marker) && line.size() <= marker.size() + 2 &&
        Digits(line.cbegin() + static_cast<std::ptrdiff_t>(marker.size()), line.cend()))
      number = std::stoi(line.substr(marker.size()));
    if (number > task && number <= kMostTasks) {
      finish();
      task = number;
      text.clear();
    } else if (task > 0) {
      text.push_back(line);
    }
  }
  finish();
  return answers;
}

CollectedAnswer TaskAnswer(int task, const std::string& bytes, const LessonStore& store) {
  const std::string statement = W("Условие на задачата:") + "\r\n";
  const std::string given = "\r\n" + W("Представено решение:") + "\r\n";
  std::string answer = bytes;
  if (bytes.starts_with(statement))
    if (const std::size_t at = bytes.find(given, statement.size()); at != std::string::npos)
      answer = bytes.substr(at + given.size());
  CollectedAnswer collected = Answer(task, answer);
  const std::string solution = AuthorsSolution(store, task);
  collected.authorsSolution = !solution.empty() && answer == solution;
  return collected;
}

}  // namespace lesson::tool
