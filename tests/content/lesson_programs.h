// The complete C and C++ programs inside the lesson's texts, and a way to build and run them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lesson {

// The complete programs among the lines of a text (cut at its CR LF pairs, testing::SplitCrLf), in
// UTF-8. A program starts at a line whose text begins with "#include" and runs through the following
// lines that are empty or indented at least as deeply; that indentation is removed.
std::vector<std::string> Programs(const std::vector<std::string>& lines);

// A program that includes a header without ".h" is C++.
bool IsCpp(const std::string& program);

struct Compiled {
  bool ok;
  std::string output;  // what the compiler said
};

// The compilers a program must satisfy: GCC under C11 or C++17, as a school's older compiler takes it,
// and clang under the newest standard it knows (C23, C++23).
enum class Compiler { kGcc, kClangNewest };

// Compiles the program with every warning as an error; an empty `executable` only checks the source.
Compiled Compile(const std::string& program, const std::string& name, const std::filesystem::path& executable = {},
                 Compiler compiler = Compiler::kGcc);

// Whether clang is there to compile with.
bool HaveClang();

}  // namespace lesson
