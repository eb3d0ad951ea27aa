// The error ring and "errors.log". The ring is changed only under its lock,
// a push and its trim in one step. The file's size check, its deletion and
// the append of one line run under a lock of their own, so two failures at
// once never delete a line the other just wrote.

#include "corvano/office/error_log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "corvano/base/json_value.hpp"

namespace corvano::office {

namespace {

constexpr std::array<std::string_view, 3> kSecretKeys = {"password", "access_key", "token"};
// Shorter texts are too likely to stand in an error text by chance.
constexpr std::size_t kShortestMaskedSecret = 4;

bool is_secret_key(std::string_view key) {
  return std::find(kSecretKeys.begin(), kSecretKeys.end(), key) != kSecretKeys.end();
}

void mask_in_place(nlohmann::json& value) {
  if (value.is_object()) {
    for (auto& [key, member] : value.items()) {
      if (is_secret_key(key)) {
        member = std::string(kMask);
      } else {
        mask_in_place(member);
      }
    }
  } else if (value.is_array()) {
    for (auto& element : value) mask_in_place(element);
  }
}

void collect_secrets(const nlohmann::json& value, std::vector<std::string>& out) {
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      if (is_secret_key(key)) {
        if (member.is_string()) out.push_back(member.get<std::string>());
      } else {
        collect_secrets(member, out);
      }
    }
  } else if (value.is_array()) {
    for (const auto& element : value) collect_secrets(element, out);
  }
}

}  // namespace

nlohmann::json mask_arguments(const nlohmann::json& args) {
  nlohmann::json masked = args;
  mask_in_place(masked);
  return masked;
}

std::vector<std::string> argument_secrets(const nlohmann::json& args) {
  std::vector<std::string> out;
  collect_secrets(args, out);
  return out;
}

std::string mask_secret_texts(std::string text, const std::vector<std::string>& secrets) {
  std::vector<const std::string*> order;
  for (const auto& secret : secrets) {
    if (secret.size() >= kShortestMaskedSecret) order.push_back(&secret);
  }
  // The longest first, so a secret that holds another is masked whole.
  std::sort(order.begin(), order.end(),
            [](const std::string* a, const std::string* b) { return a->size() > b->size(); });
  for (const std::string* secret : order) {
    for (std::size_t at = text.find(*secret); at != std::string::npos;
         at = text.find(*secret, at + kMask.size())) {
      text.replace(at, secret->size(), kMask);
    }
  }
  return text;
}

nlohmann::json error_record(std::string_view command, const nlohmann::json& args,
                            std::string_view error, std::uint64_t millis,
                            const std::vector<std::string>& known_secrets) {
  std::vector<std::string> secrets = argument_secrets(args);
  secrets.insert(secrets.end(), known_secrets.begin(), known_secrets.end());
  nlohmann::json record = nlohmann::json::object();
  record["args"] = mask_arguments(args);
  record["command"] = std::string(command);
  record["error"] = mask_secret_texts(std::string(error), secrets);
  record["millis"] = millis;
  record["show"] = args.is_object() && args.contains("show") ? args["show"] : nlohmann::json();
  return record;
}

void ErrorLog::record(const nlohmann::json& record) {
  {
    std::lock_guard<std::mutex> hold(ring_mutex_.native());
    if (!ring_mutex_.broken()) {
      ring_.push_back(record);
      while (ring_.size() > kErrorRingLimit) ring_.pop_front();
    }
  }
  append_to_file(base::json::json_value_to_text(record) + "\n");
}

nlohmann::json ErrorLog::ring() {
  nlohmann::json list = nlohmann::json::array();
  std::lock_guard<std::mutex> hold(ring_mutex_.native());
  if (ring_mutex_.broken()) return list;
  for (const auto& record : ring_) list.push_back(record);
  return list;
}

void ErrorLog::append_to_file(const std::string& line) {
  std::lock_guard<std::mutex> hold(file_mutex_);
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(file_, error);
  if (!error && size >= kErrorLogLimit) std::filesystem::remove(file_, error);
  int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  std::size_t written = 0;
  while (written < line.size()) {
    ssize_t n = ::write(fd, line.data() + written, line.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

}  // namespace corvano::office
