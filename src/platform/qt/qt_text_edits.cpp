#include "platform/qt/qt_text_edits.h"

#include "platform/qt/qt_text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace lesson::qt {

namespace {

constexpr char16_t kParagraphEnd = 0x2029;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kFrameStart = 0xFDD0;
constexpr char16_t kFrameEnd = 0xFDD1;
constexpr char16_t kNoBreakSpace = 0xA0;

}  // namespace

void TextEditFollower::Restart() {
  characters_ = document_.characterCount() - 1;
  breaks_ = document_.blockCount() - 1;
}

std::optional<TextEdit> TextEditFollower::Follow(int position, int removed, int added) {
  const int before = characters_, breaksBefore = breaks_;
  Restart();
  if (position < 0 || removed < 0 || added < 0 || position + removed > before || position + added > characters_ ||
      before - removed + added != characters_)
    return std::nullopt;

  QTextCursor range(&document_);
  range.setPosition(position);
  range.setPosition(position + added, QTextCursor::KeepAnchor);
  const QString shown = range.selectedText();
  // The new characters as the whole text's conversion reads them (`plain`), and as they are seen, which
  // the field keeps when it holds the same bytes (`seen`: a no-break space shows as the space it is held as).
  QString plain = shown, seen = shown;
  int newBreaks = 0;
  for (qsizetype i = 0; i < plain.size(); ++i) {
    switch (plain[i].unicode()) {
      case kParagraphEnd:
        ++newBreaks;
        seen[i] = QLatin1Char('\n');
        [[fallthrough]];
      case kLineSeparator:
      case kFrameStart:
      case kFrameEnd:
        plain[i] = QLatin1Char('\n');
        break;
      case kNoBreakSpace:
        plain[i] = seen[i] = QLatin1Char(' ');
        break;
      case u'\r':
        return std::nullopt;  // a paragraph end is never a carriage return in the document
    }
  }
  // A first half of a pair would take the following character with it.
  if (!plain.isEmpty() && plain.back().isHighSurrogate()) return std::nullopt;

  const int removedBreaks = breaksBefore - breaks_ + newBreaks;
  if (removedBreaks < 0 || removedBreaks > removed) return std::nullopt;
  TextEdit edit;
  // Every paragraph end before the position stands for one byte more than its one character.
  edit.offset = static_cast<std::size_t>(position + document_.findBlock(position).blockNumber());
  edit.count = static_cast<std::size_t>(removed + removedBreaks);
  edit.bytes = FromQt(plain);

  const QString held = ToQt(edit.bytes);
  if (held != seen) {
    replacing_ = true;
    range.insertText(held);
    replacing_ = false;
    Restart();
  }
  return edit;
}

}  // namespace lesson::qt
