/*
 * Builds one fixed set of collected answers in memory, touching no disk, so that exports can be
 * compared against known data. Runs go in first, because each file refers to its run by index;
 * files then receive their answers and are copied into the result. Separators, quotes, markup,
 * line breaks and empty values are spread over the names and texts.
 */
#pragma once
// A class's answers made by hand for the exports' tests: several students, runs, tasks and summaries,
// with names and texts that a CSV, an HTML page or a sheet must carry with care.

#include "tools/class_answers.h"

#include <string>

namespace lesson::testing {

inline tool::ClassAnswers ExportFixture() {
  tool::ClassAnswers a;
  // The times agree with the prefix read as UTC: 1798625700 is 2026-12-30 10:15:00, and the second
  // run starts 300 seconds later, at 10:20:00.
  a.runs.push_back({"ivan+pc01+20261230-101500", "ivan", "pc01", true, 1798625700, 1798628100, "exit",
                    "/etc/xdg/fos9-lesson/FOS9.UFG", std::string(64, 'a'), true, "", false});
  a.runs.push_back({"maria+pc;02+20261230-102000", "maria", "pc;02", true, 1798626000, 1798628400, "logout",
                    "/home/maria/FOS9.UFG", std::string(64, 'b'), false, "файловете не са на акаунта „maria“", true});
  const auto answer = [](int task, std::string text, bool authors = false, bool also = false) {
    tool::CollectedAnswer x;
    x.task = task;
    // Taken before the move below, which may leave text empty. It counts bytes, so a Cyrillic
    // letter in UTF-8 adds two.
    x.characters = text.size();
    x.text = std::move(text);
    x.authorsSolution = authors;
    x.alsoInSummary = also;
    return x;
  };
  const auto file = [&](std::string path, std::string student, std::string account, std::string fullName,
                        std::int64_t time, bool summary, int record) {
    tool::CollectedFile f;
    f.path = std::move(path);
    f.student = std::move(student);
    f.account = std::move(account);
    f.fullName = std::move(fullName);
    f.time = time;
    f.summary = summary;
    f.record = record;
    // A record of 0 or more must index a run already added; -1 means no run, and the file's own
    // path stands in. It reads f.path because path has been moved from.
    f.run = record >= 0 ? a.runs[static_cast<std::size_t>(record)].prefix : f.path;
    f.runTime = time;
    return f;
  };
  tool::CollectedFile f = file("/class/ivan+pc01+20261230-101500+FOS9_01.TXT", "ivan (Иван Петров)", "ivan",
                               "Иван Петров", 1798626600, false, 0);
  f.answers.push_back(answer(1, "FILE *f = fopen(\"danni.txt\", \"r\");\nif (f == NULL) return 1;\n", false, true));
  a.files.push_back(f);
  // Assigning a fresh object drops the previous file's answers, so nothing carries over between
  // entries.
  f = file("/class/ivan+pc01+20261230-101500+FOS9_03.TXT", "ivan (Иван Петров)", "ivan", "Иван Петров", 1798627200,
           false, 0);
  // One text joins a leading equals sign, a tab, markup with an entity, a semicolon, quotes, CR LF
  // and a control byte.
  f.answers.push_back(answer(3, "=SUM(A1:A9)\t<b>&amp;</b>; \"цитат\"\r\n\x01край", true));
  a.files.push_back(f);
  f = file("/class/ivan+pc01+20261230-101500+" + std::string("otgovori@uchilishte.example"), "ivan (Иван Петров)",
           "ivan", "Иван Петров", 1798628100, true, 0);
  f.answers.push_back(answer(2, "fprintf(out, \"%d\\n\", n);"));
  f.answers.push_back(answer(5, "+ начало с плюс\n- и минус"));
  f.merged = 1;
  a.files.push_back(f);
  f = file("/class/maria+pc;02+20261230-102000+otgovori@uchilishte.example.001", "maria", "maria", "", 1798628400, true,
           1);
  a.files.push_back(f);  // a summary without answers
  f = file("/class/maria+pc;02+20261230-102000+FOS9_12.TXT", "maria", "maria", "", 1798628000, false, 1);
  f.answers.push_back(answer(12, "@echo off\nwhile (fgets(line, sizeof line, in)) fputs(line, out);"));
  a.files.push_back(f);
  // The only file without a run: record -1 makes its run equal this path, while account and full
  // name stay empty.
  f = file("/media/stick/\"pc 7\";<x>/FOS9_07.TXT", "\"pc 7\";<x>", "", "", 1798629000, false, -1);
  // An empty answer is still an entry, with 0 characters, unlike the summary above that has no
  // entries.
  f.answers.push_back(answer(7, ""));
  a.files.push_back(f);
  a.skipped.push_back({"/class/notes.txt", "не е копие от урок: името не е като АКАУНТ+КОМПЮТЪР+ВРЕМЕ+файл"});
  a.unreadable.push_back({"/class/petar+pc03+20261230-103000+run.txt", "няма право за четене"});
  return a;
}

}  // namespace lesson::testing
