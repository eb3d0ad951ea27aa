#pragma once
// The floor of a print in the benchmarks: the same document (the template's
// main file, the common page layout and the very data.json text the print
// helper gets) compiled and exported to PDF by the same engine in a Node.js
// process of its own that runs nothing else (bare_compile.js beside this
// file): the same fonts, the three files as shadow files, `compile` and
// `pdf`, timed in that process around the engine's calls. The benchmark
// hands it each document right after the print of it, the warm-up prints
// too, so that its engine has laid out what the helper's engine had when it
// made each print and both run under the same load of the machine.
//
//   BareCompiler floor;
//   double ms = floor.compile(main, common, data_text);

#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "corvano/typeset/render.hpp"

extern char** environ;

namespace corvano::typeset::bench {

class BareCompiler {
 public:
  BareCompiler() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "corvano-bare-compile-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    const std::string script =
        (std::filesystem::path(print_helper_script()).parent_path().parent_path() / "bench" /
         "bare_compile.js")
            .string();
    int in[2];
    int out[2];
    // Closed on exec: the print helper, started later, must not hold the
    // bare process's input open.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
      throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string program = "node";
    std::string argument = script;
    char* argv[] = {program.data(), argument.data(), nullptr};
    const int spawned = ::posix_spawnp(&pid_, "node", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (spawned != 0) throw std::runtime_error("the bare compile did not start");
    to_ = ::fdopen(in[1], "w");
    from_ = ::fdopen(out[0], "r");
  }
  ~BareCompiler() {
    if (to_ != nullptr) ::fclose(to_);
    if (from_ != nullptr) ::fclose(from_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  BareCompiler(const BareCompiler&) = delete;
  BareCompiler& operator=(const BareCompiler&) = delete;

  // The milliseconds of one compile and export of the document.
  double compile(std::string_view main, std::string_view common, std::string_view data) {
    write(folder_ / "main.typ", main);
    write(folder_ / "common.typ", common);
    write(folder_ / "data.json", data);
    double ms = 0;
    if (std::fprintf(to_, "%s\n", folder_.c_str()) < 0 || std::fflush(to_) != 0 ||
        std::fscanf(from_, "%lf", &ms) != 1) {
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
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

}  // namespace corvano::typeset::bench
