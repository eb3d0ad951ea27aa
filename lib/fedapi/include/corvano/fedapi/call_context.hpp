#pragma once
// The call context of one command that calls the federation: the three texts
// every federation request carries. The office builds it once per command,
// so all requests of a command carry the same day key.

#include <string>

namespace corvano::fedapi {

struct FedCallContext {
  // The event's access key, from the office's store of secrets.
  std::string access_key;
  // The day key (10 characters).
  std::string veltra_key;
  // The version text the program announces.
  std::string veltra_version;
};

}  // namespace corvano::fedapi
