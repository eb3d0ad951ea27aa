#pragma once
// The shell's configuration, fixed when the program is built. The updater's
// public key is a build setting (CORVANO_UPDATER_PUBLIC_KEY): a build without
// one has the updater switched off.

#include <string_view>

namespace corvano::app {

struct ShellConfig {
  std::string_view product_name = "Corvano";
  std::string_view version = "0.1.0";
  // Names the data folder and is the service of every credential-store entry.
  std::string_view application_id = "ch.corvano.office";
  std::string_view window_title = "Corvano";
  int width = 1440;
  int height = 900;
  int min_width = 1000;
  int min_height = 640;
  std::string_view content_security_policy =
      "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:";
  std::string_view updater_public_key;
};

ShellConfig shell_config();

}  // namespace corvano::app
