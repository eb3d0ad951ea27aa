// The error ring and "errors.log". The ring is changed only under its lock,
// a push and its trim in one step. The file's size check, its deletion and
// the append of one line run under a lock of their own, so two failures at
// once never delete a line the other just wrote.
//
// A record is a bounded copy of what failed: the arguments are walked with an
// explicit stack (never by recursion, whatever their nesting), containers
// deeper than kRecordDepth and texts longer than kRecordTextBytes are cut and
// marked with "…", and the whole copy stops at kRecordArgumentBytes. So a
// failed call with a huge or deeply nested body costs the ring a few KB and
// its line in the file stays short.

#include "corvano/office/error_log.hpp"

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "corvano/base/json_value.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

constexpr std::array<std::string_view, 3> kSecretKeys = {"password", "access_key", "token"};
// Shorter texts are too likely to stand in an error text by chance.
constexpr std::size_t kShortestMaskedSecret = 4;

bool is_secret_key(std::string_view key) {
  return std::find(kSecretKeys.begin(), kSecretKeys.end(), key) != kSecretKeys.end();
}

// The text cut to at most `limit` bytes at a character boundary.
std::string cut_at_character(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t keep = limit;
  // Back over continuation bytes (10xxxxxx) to the start of a character.
  while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  return std::string(text.substr(0, keep));
}

// The secrets to look for in texts, longest first, so a secret that holds
// another is masked whole.
class Secrets {
 public:
  explicit Secrets(const std::vector<std::string>& all) {
    for (const auto& secret : all) {
      if (secret.size() >= kShortestMaskedSecret) order_.push_back(&secret);
    }
    std::sort(order_.begin(), order_.end(),
              [](const std::string* a, const std::string* b) { return a->size() > b->size(); });
  }

  std::size_t longest() const { return order_.empty() ? 0 : order_.front()->size(); }

  std::string mask(std::string text) const {
    for (const std::string* secret : order_) {
      for (std::size_t at = text.find(*secret); at != std::string::npos;
           at = text.find(*secret, at + kMask.size())) {
        text.replace(at, secret->size(), kMask);
      }
    }
    return text;
  }

  // The text masked, then cut to `limit` bytes with the cut mark. A secret
  // that stands across the cut is masked before the cut, so no part of it
  // stays.
  std::string bounded(std::string_view text, std::size_t limit) const {
    const std::size_t window = limit + longest() + kCutMark.size();
    std::string masked = mask(std::string(text.substr(0, std::min(text.size(), window))));
    if (masked.size() <= limit && text.size() <= window) return masked;
    return cut_at_character(masked, limit) + std::string(kCutMark);
  }

 private:
  std::vector<const std::string*> order_;
};

// The bounded, masked copy of a value (see the file's opening comment).
json bounded_copy(const json& value, const Secrets& secrets) {
  struct Frame {
    const json* source;
    json::const_iterator next;
    json* target;
    std::size_t depth;
  };
  std::vector<Frame> stack;
  std::size_t budget = kRecordArgumentBytes;
  const auto charge = [&](std::size_t bytes) { budget -= std::min(budget, bytes); };
  // Fills `target` with a scalar's copy or an empty container that the walk
  // then fills.
  const auto place = [&](const json& from, json& target, std::size_t depth) {
    if (from.is_object() || from.is_array()) {
      if (depth >= kRecordDepth) {
        target = std::string(kCutMark);
        return;
      }
      target = from.is_object() ? json::object() : json::array();
      stack.push_back(Frame{&from, from.cbegin(), &target, depth});
    } else if (from.is_string()) {
      std::string text =
          secrets.bounded(from.get_ref<const std::string&>(), std::min(budget, kRecordTextBytes));
      charge(text.size());
      target = std::move(text);
    } else {
      target = from;
    }
    charge(8);
  };

  json root;
  place(value, root, 0);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.source->cend()) {
      stack.pop_back();
      continue;
    }
    json& target = *frame.target;
    if (budget == 0) {
      // What is left of this container (and of those around it) is cut.
      if (target.is_array()) {
        target.push_back(std::string(kCutMark));
      } else {
        target[std::string(kCutMark)] = std::string(kCutMark);
      }
      stack.pop_back();
      continue;
    }
    const json& member = *frame.next;
    const std::size_t depth = frame.depth + 1;
    if (target.is_array()) {
      ++frame.next;
      target.push_back(nullptr);
      place(member, target.back(), depth);  // may add a frame: `frame` is stale
      continue;
    }
    const std::string& key = frame.next.key();
    ++frame.next;
    charge(key.size());
    if (is_secret_key(key)) {
      target[key] = std::string(kMask);
      continue;
    }
    json& slot = target[secrets.bounded(key, kRecordTextBytes)];
    place(member, slot, depth);
  }
  return root;
}

// Collects the texts under the secret keys at every depth.
void collect_secrets(const json& value, std::vector<std::string>& out) {
  std::vector<const json*> stack{&value};
  while (!stack.empty()) {
    const json* node = stack.back();
    stack.pop_back();
    if (node->is_object()) {
      for (auto member = node->cbegin(); member != node->cend(); ++member) {
        if (is_secret_key(member.key())) {
          if (member->is_string()) out.push_back(member->get<std::string>());
        } else {
          stack.push_back(&*member);
        }
      }
    } else if (node->is_array()) {
      for (const json& element : *node) stack.push_back(&element);
    }
  }
}

// The texts of the arguments (values and keys, at every depth) longer than
// `limit`, longest first, each once.
std::vector<std::string_view> long_texts(const json& value, std::size_t limit) {
  std::vector<std::string_view> out;
  std::vector<const json*> stack{&value};
  while (!stack.empty()) {
    const json* node = stack.back();
    stack.pop_back();
    if (node->is_string()) {
      const std::string& text = node->get_ref<const std::string&>();
      if (text.size() > limit) out.push_back(text);
    } else if (node->is_object()) {
      for (auto member = node->cbegin(); member != node->cend(); ++member) {
        if (member.key().size() > limit) out.push_back(member.key());
        stack.push_back(&*member);
      }
    } else if (node->is_array()) {
      for (const json& element : *node) stack.push_back(&element);
    }
  }
  std::sort(out.begin(), out.end(), [](std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
  });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

std::string bounded_error_answer(std::string error, const nlohmann::json& args) {
  const Secrets none({});
  for (const std::string_view text : long_texts(args, kRecordTextBytes)) {
    const std::string cut = none.bounded(text, kRecordTextBytes);
    std::string out;
    std::size_t from = 0;
    // memmem finds in time linear in both lengths, whatever the texts.
    while (const void* found =
               ::memmem(error.data() + from, error.size() - from, text.data(), text.size())) {
      const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - error.data());
      out.append(error, from, at - from).append(cut);
      from = at + text.size();
    }
    if (from == 0) continue;
    error = std::move(out.append(error, from));
  }
  return none.bounded(error, kRecordErrorBytes);
}

nlohmann::json mask_arguments(const nlohmann::json& args) {
  return bounded_copy(args, Secrets({}));
}

std::vector<std::string> argument_secrets(const nlohmann::json& args) {
  std::vector<std::string> out;
  collect_secrets(args, out);
  return out;
}

std::string mask_secret_texts(std::string text, const std::vector<std::string>& secrets) {
  return Secrets(secrets).mask(std::move(text));
}

nlohmann::json error_record(std::string_view command, const nlohmann::json& args,
                            std::string_view error, std::uint64_t millis,
                            const std::vector<std::string>& known_secrets) {
  std::vector<std::string> all = argument_secrets(args);
  all.insert(all.end(), known_secrets.begin(), known_secrets.end());
  const Secrets secrets(all);
  nlohmann::json record = nlohmann::json::object();
  record["args"] = bounded_copy(args, secrets);
  record["command"] = secrets.bounded(command, kRecordTextBytes);
  record["error"] = secrets.bounded(error, kRecordErrorBytes);
  record["millis"] = millis;
  const auto show = args.is_object() ? args.find("show") : args.end();
  record["show"] = show != args.end() ? bounded_copy(*show, secrets) : nlohmann::json();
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
