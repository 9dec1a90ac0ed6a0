#pragma once
// The answers summary that the lesson writes at its end and the teacher's tool gathers: its file name,
// the lesson build's contact mailbox, and its first line.

#include <string>

namespace lesson {

// The summary file's name: the first mailbox of the build when flag 31 equals 1, the second otherwise.
std::string ContactMailbox(double flag31);
// Both names, first and second.
const std::string& ContactMailbox1();
const std::string& ContactMailbox2();

// The summary's first line (Windows-1251), before the answers.
std::string SummaryHeader();

}  // namespace lesson
