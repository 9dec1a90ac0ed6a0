#pragma once
// Follows the edits made in a text field that shows a Windows-1251 text, so that each edit reaches the
// model as the bytes it replaced, and a long answer costs no more per key than a short one.

#include <cstddef>
#include <optional>
#include <string>

class QTextDocument;

namespace lesson::qt {

// `count` bytes of the text at `offset` replaced by `bytes`.
struct TextEdit {
  std::size_t offset = 0;
  std::size_t count = 0;
  std::string bytes;
};

// The field's document holds the text as the field shows it: every character but a paragraph end
// stands for one byte of the Windows-1251 text, and a paragraph end for CR LF. New characters that would
// break that (one the code page cannot hold, which the text holds as "?"; a line separator, which it
// holds as CR LF) are replaced in the field by what the text holds, so what is seen is what is saved.
class TextEditFollower {
 public:
  explicit TextEditFollower(QTextDocument& document) : document_(document) { Restart(); }

  // The document was given a whole new text: follow from it.
  void Restart();
  // The document's change at `position`: `removed` characters replaced by `added`. Gives the edit of the
  // bytes, or nothing when the change cannot be followed (the caller then converts the whole text).
  std::optional<TextEdit> Follow(int position, int removed, int added);
  // True while Follow replaces new characters in the field; the changes this makes are part of the
  // edit Follow gives and are not followed again.
  bool replacing() const { return replacing_; }

 private:
  QTextDocument& document_;
  int characters_ = 0;  // the document's characters, paragraph ends included, the last one not
  int breaks_ = 0;      // paragraph ends between the document's paragraphs
  bool replacing_ = false;
};

}  // namespace lesson::qt
