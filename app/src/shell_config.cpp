/*
 * Makes the default configuration and adds the updater's key from the build setting.
 */
#include "shell_config.hpp"

#ifndef CORVANO_UPDATER_PUBLIC_KEY
#define CORVANO_UPDATER_PUBLIC_KEY ""
#endif

namespace corvano::app {

ShellConfig shell_config() {
  ShellConfig config;
  config.updater_public_key = CORVANO_UPDATER_PUBLIC_KEY;
  return config;
}

}  // namespace corvano::app
