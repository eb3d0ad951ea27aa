#pragma once
// What every print builder gives the print command.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace corvano::typeset {

struct PrintDocument {
  std::string title;    // also the PDF's file name
  nlohmann::json data;  // the print head plus the kind's own keys
  // The same data already written as JSON text, by a kind whose data is
  // long (a start list): `data` is then null.
  std::string data_text = {};
  std::uint8_t template_number = 0;  // the Typst template, 0 to 13
  std::string file_title = {};       // names the file in place of the title when set
};

}  // namespace corvano::typeset
