#pragma once
// The floor of a print in the benchmarks: the same document (the template's
// main file, the common page layout and the very data.json text the print
// helper gets) compiled and exported to PDF by the same engine in a Node.js
// process of its own that runs nothing else (bare_compile.js beside this
// file): the same fonts, the three files as shadow files, `compile` and
// `pdf`, timed in that process around the engine's calls. The documents go
// to the bare process in the order the prints made them, the warm-up prints
// first, so that its engine has laid out what the helper's engine had when
// it made each print.
//
//   BareCompiles floor;
//   floor.add(main, common, data_text);   // once per print, in order
//   std::vector<double> ms = floor.run(3);  // the first 3 are the warm-up

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/typeset/render.hpp"

namespace corvano::typeset::bench {

class BareCompiles {
 public:
  BareCompiles() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "corvano-bare-compile-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
  }
  ~BareCompiles() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  BareCompiles(const BareCompiles&) = delete;
  BareCompiles& operator=(const BareCompiles&) = delete;

  void add(std::string_view main, std::string_view common, std::string_view data) {
    const std::filesystem::path folder = folder_ / std::to_string(count_++);
    std::filesystem::create_directories(folder);
    write(folder / "main.typ", main);
    write(folder / "common.typ", common);
    write(folder / "data.json", data);
  }

  // The milliseconds of each document after the first `warm`, in order.
  std::vector<double> run(std::size_t warm) {
    const std::filesystem::path script =
        std::filesystem::path(print_helper_script()).parent_path().parent_path() / "bench" /
        "bare_compile.js";
    std::string command = "node '" + script.string() + "' " + std::to_string(warm);
    for (std::size_t i = 0; i < count_; ++i)
      command += " '" + (folder_ / std::to_string(i)).string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("the bare compile did not start");
    std::vector<double> ms;
    double value = 0;
    while (std::fscanf(pipe, "%lf", &value) == 1) ms.push_back(value);
    if (::pclose(pipe) != 0 || ms.size() + warm != count_) {
      throw std::runtime_error("the bare compile failed");
    }
    return ms;
  }

 private:
  static void write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }

  std::filesystem::path folder_;
  std::size_t count_ = 0;
};

}  // namespace corvano::typeset::bench
