#pragma once
// A task's cases: the worked examples of a task whose answer is a program, as data. Each task's cases
// lie in src/lesson-content/cases/NN.txt (UTF-8), one directive a line:
//
//   # a comment                  (a line that starts with #, outside a block)
//   language c | c++ | any       the compiler of the answers: gcc, g++, or by the answer's own headers
//   case NAME                    starts a case; the directives below belong to it
//   example                      the case is the task's own worked example: its data must be the text's
//   danni NAME [AS]              the shipped data file danni/NAME, given to the program as AS (default
//                                NAME) in the program's folder; "../danni/NAME" is the danni folder
//                                beside the program's folder
//   file AS                      a file given to the program; its lines follow, up to a line "end"
//   stdin                        the keyboard input; its lines follow, up to "end"
//   arg WORD                     one argument of the program's command line
//   stdout                       lines the program must print, in this order (a line may follow a
//                                prompt printed before it on the same line); up to "end"
//   expect AS                    a file the program must leave, exactly these lines; up to "end"
//   status 0 | failure | any     the exit status: 0 (the default), any other, or whichever
//   stderr                       the program must say something on its standard error
//   message                      the program must say something, on its standard output or error
//
// A block's lines are taken as they stand, each ending with a line break.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lesson::checking {

enum class Language { kAny, kC, kCpp };

struct CaseFile {
  std::string path;  // relative to the program's folder: "chisla.txt" or "../danni/chisla.txt"
  std::string bytes;
  bool shipped = false;  // a copy of the danni folder's file
};

struct TaskCase {
  std::string name;
  bool example = false;
  std::vector<CaseFile> given;
  std::vector<std::string> args;
  std::string input;
  std::vector<std::string> shown;  // the lines stdout must hold, in order
  std::vector<CaseFile> left;      // the files the program must leave
  bool fails = false;              // the program must end with a status other than 0
  bool anyStatus = false;          // whatever status it ends with
  bool saysOnError = false;        // it must write to its standard error
  bool saysSomething = false;      // it must write to its standard output or error
};

struct TaskCases {
  int task = 0;
  Language language = Language::kAny;
  std::vector<TaskCase> cases;
};

// Reads a cases file; the danni folder's files come from the embedded copy. An error names the line.
std::variant<TaskCases, std::string> ParseTaskCases(int task, std::string_view text);

// The cases of a task from the embedded cases files; nothing (an empty list) when the task's answer
// is not a program.
const TaskCases& CasesOfTask(int task);

// Where an example case and the task's statement (its UTF-8 lines) disagree: every line of the
// case's text files, keyboard input, expected output and expected files must stand in the statement,
// as a quoted text („…“) or, word by word, among its words. One text per line not found.
std::vector<std::string> Disagreements(const TaskCases& cases, const std::vector<std::string>& statement);

}  // namespace lesson::checking
