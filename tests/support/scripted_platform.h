#pragma once
// A Platform for tests and benchmarks: message boxes are answered from a script, and every call is
// recorded.

#include "platform/platform.h"

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace lesson {

class ScriptedPlatform : public Platform {
 public:
  // Answers given to the coming message boxes, in order.
  std::deque<MessageAnswer> answers;
  // Runs while a box is "open", before it is answered (a test may tick timers here, or end the lesson).
  std::function<void(const MessageBoxRequest&)> whileOpen;

  std::vector<MessageBoxRequest> shown;
  int clipboardClears = 0;
  std::vector<std::string> fonts{"Arial", "Liberation Serif", "Times New Roman"};
  // Font names drawn by another installed family (a name missing here is drawn by itself).
  std::map<std::string, std::string> substitutes;
  std::vector<std::string> popups;  // names of the menus opened as pop-ups
  bool quitRequested = false;
  // Names given to the coming file choices, in order (nothing: the choice is cancelled).
  std::deque<std::optional<std::string>> chosenFiles;
  std::vector<FileChoice> fileChoices;

  MessageAnswer ShowMessageBox(const MessageBoxRequest& request) override {
    // After the end a box is not shown; it answers as declined, as on the desktop.
    if (quitRequested) return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    shown.push_back(request);
    if (whileOpen) whileOpen(request);
    // The lesson ended while the box was open: it closes as declined.
    if (quitRequested) return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    if (request.buttons == MessageButtons::Ok) {
      if (!answers.empty() && answers.front() == MessageAnswer::Ok) answers.pop_front();
      return MessageAnswer::Ok;
    }
    if (answers.empty()) throw std::logic_error("a question was asked that the test did not answer: " + request.text);
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void EmptyClipboard() override { ++clipboardClears; }
  std::vector<std::string> InstalledFonts() override { return fonts; }
  std::string ShownFontFamily(const std::string& name) override {
    const auto it = substitutes.find(name);
    return it == substitutes.end() ? name : it->second;
  }
  void PopupMenu(tk::Window& window, tk::MenuItem& menu) override;
  void Quit() override { quitRequested = true; }
  std::optional<std::string> ChooseFile(const FileChoice& choice) override {
    fileChoices.push_back(choice);
    if (chosenFiles.empty()) throw std::logic_error("a file was to be chosen that the test did not choose");
    auto chosen = chosenFiles.front();
    chosenFiles.pop_front();
    return chosen;
  }
};

}  // namespace lesson
