// The lesson program: one window carrying the whole lesson.
#include "lesson_main.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return lesson::RunLesson(app);
}
