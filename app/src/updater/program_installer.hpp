#pragma once
// The Linux install step: the program is one file (the page is embedded in
// it), so an update replaces that file (written beside it, then renamed over
// it, so a failure leaves the old program whole) and restarts it with the
// same arguments.

#include "updater.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace corvano::app {

class ProgramInstaller final : public Installer {
 public:
  ProgramInstaller(std::filesystem::path program, std::vector<std::string> arguments);

  // The running program's file (/proc/self/exe).
  static std::filesystem::path running_program();

  void replace(const std::string& bytes) override;
  void restart() override;

 private:
  std::filesystem::path program_;
  std::vector<std::string> arguments_;
};

}  // namespace corvano::app
