// pelin_msbc: compiles a message text file into a version-2 .MSB file at build time.
//   pelin_msbc <input> <output.MSB> <product> <facility> <language> [<charset>]
// The character set defaults to US7ASCII. Exit status 0 when the file was written.
#include "pelin_msbwriter.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    std::cerr << "usage: pelin_msbc <input> <output.MSB> <product> <facility> <language>"
                 " [<charset>]\n";
    return 2;
  }
  const std::string input = argv[1];
  std::ifstream in(input);
  if (!in) {
    std::cerr << "pelin_msbc: cannot open " << input << "\n";
    return 1;
  }
  try {
    const auto messages = pelin::msb_parse(in);
    const pelin::MsbNames names{argc == 7 ? argv[6] : "US7ASCII", argv[3], argv[4], argv[5]};
    pelin::msb_write_file(argv[2], pelin::msb_build(names, messages));
  } catch (const std::exception& e) {
    std::cerr << input << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
