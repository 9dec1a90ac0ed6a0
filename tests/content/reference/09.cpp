// Reference solution of task 9, for the checks of its cases; never shown to students.
#include <fstream>
#include <iostream>
#include <string>

int main() {
  std::ifstream vhod("stihove.txt");
  if (!vhod) {
    std::cerr << "Файлът stihove.txt не може да бъде отворен." << std::endl;
    return 1;
  }
  std::string red, naiDalag;
  int nomer = 0, naiNomer = 0;
  while (std::getline(vhod, red)) {
    nomer++;
    if (!red.empty() && red.back() == '\r') red.pop_back();
    if (naiNomer == 0 || red.size() > naiDalag.size()) {
      naiDalag = red;
      naiNomer = nomer;
    }
  }
  std::cout << "Ред " << naiNomer << ", дължина " << naiDalag.size() << ": " << naiDalag << std::endl;
  return 0;
}
