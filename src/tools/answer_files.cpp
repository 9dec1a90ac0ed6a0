/*
 * Recognises the lesson's files by name, cuts their bytes into answers and later fetches the same
 * answers again. Collecting keeps only a digest and a place for each answer; when a text is
 * needed, the file is read and parsed anew, and the text is accepted only if task and digest still
 * agree. Both passes must therefore cut and convert the bytes identically, which is why they share
 * the same parsing helpers. The rest turns system errors and changed files into Bulgarian reasons.
 */
#include "tools/answer_files.h"

#include "config/answers_summary.h"
#include "places/error_reason.h"
#include "places/sha256.h"
#include "platform/cp1251.h"
#include "platform/numbers.h"
#include "tools/tool_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>

namespace lesson::tool {

namespace {

constexpr int kMostTasks = 40;

// An empty range is refused, since all_of alone would accept it. The cast keeps bytes above 127
// from reaching isdigit as negative values.
bool Digits(std::string::const_iterator from, std::string::const_iterator to) {
  return from != to && std::all_of(from, to, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Windows-1251 with CR LF to UTF-8 with LF.
std::string Readable(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  // Drops a CR only when an LF follows; a lone CR stays in the text.
  for (std::size_t k = 0; k < bytes.size(); ++k)
    if (!(bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n')) text += bytes[k];
  return cp1251::ToUtf8(text);
}

// The author's solution of task t as the lesson shows it and "Решение на автора" saves it.
std::string AuthorsSolution(const LessonStore& store, int t) {
  if (t < 0 || t >= static_cast<int>(store.Uslowie_L.size())) return {};
  // Redowe_L(2) holds, as text, the number of the line in the task's statement list where the
  // solution starts. An entry that is not a number means no solution.
  double first = 0;
  if (!StrictNumber(store.Redowe_L[2].at(t), first)) return {};
  const StringList& lines = store.Uslowie_L[static_cast<std::size_t>(t)];
  std::string solution;
  for (int i = ToInt32(first); i < lines.count(); ++i) solution += "\r\n" + lines.at(i);
  return solution;
}

// The bytes of the answer that a task's answer file holds: all of them, or what follows "Представено
// решение:" after "Условие на задачата:" and the statement.
std::string AnswerPart(const std::string& bytes) {
  const std::string statement = W("Условие на задачата:") + "\r\n";
  const std::string given = "\r\n" + W("Представено решение:") + "\r\n";
  // Both headings must be there, the second after the first; otherwise the whole file counts as
  // the answer.
  if (bytes.starts_with(statement))
    if (const std::size_t at = bytes.find(given, statement.size()); at != std::string::npos)
      return bytes.substr(at + given.size());
  return bytes;
}

// Reads the file at `path` again however long the path: where it is longer than the system takes, its
// folders are opened a piece at a time, each piece relative to the one before.
BoundedFile ReadAgain(const std::string& path) {
  Descriptor folder;
  std::size_t from = 0;
  // A piece must stay below PATH_MAX to leave room for the terminating zero. With a limit of 4096,
  // a path of 5000 characters and its last usable slash at 4090, the first piece has 4090
  // characters and the remaining 909 are read relative to that folder.
  while (path.size() - from >= PATH_MAX) {
    const std::size_t cut = path.rfind('/', from + PATH_MAX - 1);
    if (cut == std::string::npos || cut <= from) break;  // a name longer than any: the reading says why
    Descriptor next(::openat(folder ? folder.get() : AT_FDCWD, path.substr(from, cut - from).c_str(),
                             O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    if (!next) {
      BoundedFile gone;
      gone.error = errno;
      // A folder missing on the way is reported like a missing file, so GoneTrouble says it was
      // deleted or moved.
      gone.problem = gone.error == ENOENT || gone.error == ENOTDIR ? ReadProblem::kMissing : ReadProblem::kOther;
      return gone;
    }
    // The assignment comes after openat has used the old descriptor, which must stay open until
    // then.
    folder = std::move(next);
    from = cut + 1;
  }
  return ReadBoundedFileAt(folder ? folder.get() : AT_FDCWD, path.substr(from), kLargestAnswerFile);
}

// Why a file that gave answers when they were collected does not give them now.
std::string GoneTrouble(const std::string& path, const BoundedFile& read) {
  const std::string since = ", след като отговорите бяха събрани";
  std::string what;
  switch (read.problem) {
    case ReadProblem::kNone:
    // kNone comes here too: the file was read, but its answers no longer match what was collected.
    case ReadProblem::kTooLarge:
      what = "е променен" + since;
      break;
    case ReadProblem::kMissing:
      what = "е изтрит или преместен" + since;
      break;
    case ReadProblem::kLink:
      what = "е заменен с връзка" + since;
      break;
    case ReadProblem::kFolder:
    case ReadProblem::kNotRegularFile:
      what = "е заменен с нещо, което не е обикновен файл" + since;
      break;
    default:
      what = "не може да бъде прочетен отново: " + ReadReason(read);
  }
  return "файлът с отговори " + Quoted(Shown(path, 200)) + " " + what + "; съберете отговорите отново";
}

}  // namespace

int AnswerTask(const std::string& name, const std::string& code) {
  std::string lower = name, prefix = code + "_";
  for (std::string* s : {&lower, &prefix})
    for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Six characters follow the prefix: two digits and the extension. With code FOS9, "fos9_07.txt"
  // has 5 + 6 = 11 and gives task 7. Checking the length first also keeps the digit positions
  // within the name.
  if (lower.size() != prefix.size() + 6 || !lower.starts_with(prefix) || !lower.ends_with(".txt")) return 0;
  const auto digits = lower.cbegin() + static_cast<std::ptrdiff_t>(prefix.size());
  if (!Digits(digits, digits + 2)) return 0;
  const int task = (digits[0] - '0') * 10 + (digits[1] - '0');
  return task >= 1 && task <= kMostTasks ? task : 0;
}

bool SummaryName(const std::string& name, const std::vector<std::string>& summaryNames) {
  // A kept copy needs a dot and at least three digits right after the full name, so NAME.01 is
  // refused and NAME.1000 accepted.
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
  // The system's error number is preferred; without one, a permission problem is worded as EACCES
  // and anything else as an input error.
  if (file.error != 0) return FileReason(file.error);
  return file.problem == ReadProblem::kNoPermission ? FileReason(EACCES) : FileReason(EIO);
}

// A text still held is hashed afresh, in the same UTF-8 form that Answer hashes, so both branches
// give comparable digests.
TextDigest DigestOf(const CollectedAnswer& answer) {
  return answer.text ? places::Sha256(*answer.text) : answer.digest;
}

CollectedAnswer Answer(int task, const std::string& bytes) {
  CollectedAnswer answer;
  answer.task = task;
  answer.text = Readable(bytes);
  // A line break counts as one character, as the student typed it, not as the file's CR LF.
  answer.characters = Characters(*answer.text);
  answer.digest = places::Sha256(*answer.text);
  return answer;
}

std::optional<std::vector<CollectedAnswer>> SummaryAnswers(const std::string& bytes) {
  const std::string header = SummaryHeader();
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    // The last line may lack its line break. When the bytes do end with one, no empty line is
    // added after it.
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
    // Lines before the first task heading belong to no answer and are dropped.
    if (task == 0) return;
    std::string joined;
    // Breaks go only between lines, in the CR LF form that Answer expects, so a heading with
    // nothing under it gives an empty answer.
    for (std::size_t k = 0; k < text.size(); ++k) joined += (k ? "\r\n" : "") + text[k];
    answers.push_back(Answer(task, joined));
  };
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    int number = 0;
    // At most two digits may follow the marker, so stoi cannot overflow; a heading with more text
    // after it stays an ordinary line.
    if (line.starts_with(marker) && line.size() <= marker.size() + 2 &&
        Digits(line.cbegin() + static_cast<std::ptrdiff_t>(marker.size()), line.cend()))
      number = std::stoi(line.substr(marker.size()));
    // Numbers must rise: within answer 5, a line with heading number 3 is kept as answer text,
    // while 12 closes answer 5 and opens answer 12.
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
  const std::string answer = AnswerPart(bytes);
  CollectedAnswer collected = Answer(task, answer);
  const std::string solution = AuthorsSolution(store, task);
  // Compared as raw bytes, before conversion. A task without a solution is never marked, even when
  // the answer is empty too.
  collected.authorsSolution = !solution.empty() && answer == solution;
  return collected;
}

std::optional<std::vector<CollectedAnswer>> FileAnswers(int task, const std::string& bytes, const LessonStore& store) {
  // Task 0 selects the summary parser, the only branch that can return nothing.
  auto answers = task ? std::vector<CollectedAnswer>{TaskAnswer(task, bytes, store)} : SummaryAnswers(bytes);
  if (answers)
    for (std::size_t k = 0; k < answers->size(); ++k) {
      (*answers)[k].place = k;
      (*answers)[k].text.reset();
    }
  return answers;
}

std::optional<std::vector<std::string>> TextsOf(const CollectedFile& file, std::string* trouble) {
  std::vector<std::string> texts;
  std::optional<BoundedFile> read;
  std::optional<std::vector<CollectedAnswer>> again;
  for (const CollectedAnswer& answer : file.answers) {
    if (answer.text) {
      texts.push_back(*answer.text);
      continue;
    }
    if (!read) {
      // By its path, never through a link at its name; whatever lies there now is judged by the digests.
      read = ReadAgain(file.path);
      // The answer file is parsed without looking for the author's solution, as only text and
      // digest matter here.
      if (read->problem == ReadProblem::kNone)
        again = file.summary ? SummaryAnswers(read->bytes)
                             : std::vector<CollectedAnswer>{Answer(answer.task, AnswerPart(read->bytes))};
    }
    // The place is checked against the new count before it is used as an index, since a changed
    // summary may hold fewer answers.
    const bool same = again && answer.place < again->size() && (*again)[answer.place].task == answer.task &&
                      (*again)[answer.place].digest == answer.digest;
    if (!same) {
      // Reaching this means the file was read above, so read has a value. One mismatch gives up
      // all the texts, including those already gathered.
      if (trouble) *trouble = GoneTrouble(file.path, *read);
      return std::nullopt;
    }
    texts.push_back(std::move(*(*again)[answer.place].text));
  }
  return texts;
}

}  // namespace lesson::tool
