#pragma once
// The trace of failed commands: a ring of the last 200 error records in
// memory (the command `error_log`) and "errors.log" in the library folder,
// one compact JSON line per record, deleted before a write once it has grown
// to 1,000,001 bytes. Secrets never reach either: the values of "password",
// "access_key" and "token" are masked at every depth of the arguments, and a
// known secret that any text of the record quotes is written as "•••". A
// record is bounded whatever the call: nesting, texts and the arguments as a
// whole are cut, and each cut is marked with "…".

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/office/breakable_mutex.hpp"

namespace corvano::office {

inline constexpr std::string_view kMask = "\u2022\u2022\u2022";
inline constexpr std::size_t kErrorRingLimit = 200;
inline constexpr std::uintmax_t kErrorLogLimit = 1'000'001;
inline constexpr std::string_view kErrorLogFile = "errors.log";
inline constexpr std::string_view kCutMark = "\u2026";
// What a record keeps: containers to this depth, texts to this many bytes
// (error texts a little more), the arguments as a whole to about this many.
inline constexpr std::size_t kRecordDepth = 32;
inline constexpr std::size_t kRecordTextBytes = 2048;
inline constexpr std::size_t kRecordErrorBytes = 4096;
inline constexpr std::size_t kRecordArgumentBytes = 16384;

// The arguments with the values of the secret keys replaced by the mask, in
// objects at every depth (lists walked too), bounded as a record keeps them.
nlohmann::json mask_arguments(const nlohmann::json& args);
// The secret texts the arguments carry under the secret keys, at any depth.
std::vector<std::string> argument_secrets(const nlohmann::json& args);
// The text with every secret (of at least 4 bytes) replaced by the mask.
std::string mask_secret_texts(std::string text, const std::vector<std::string>& secrets);

// The error text a failed command answers: every argument text longer than
// a record keeps that the error quotes is cut as the record cuts it, with
// the mark, and the error as a whole (which may quote a file too) is bounded
// as a record's error is.
std::string bounded_error_answer(std::string error, const nlohmann::json& args);

// {"args", "command", "error", "millis", "show"} of one failure, bounded;
// the secrets of the arguments and the known ones are masked in every text.
nlohmann::json error_record(std::string_view command, const nlohmann::json& args,
                            std::string_view error, std::uint64_t millis,
                            const std::vector<std::string>& known_secrets);

class ErrorLog {
 public:
  explicit ErrorLog(std::filesystem::path file) : file_(std::move(file)) {}

  // Pushes the record onto the ring (skipped when its lock is broken) and
  // appends it to the file; failures of the file are silent.
  void record(const nlohmann::json& record);
  // The ring, oldest first; empty when its lock is broken.
  nlohmann::json ring();
  BreakableMutex& ring_mutex() { return ring_mutex_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  void append_to_file(const std::string& line);

  std::filesystem::path file_;
  BreakableMutex ring_mutex_;
  std::deque<nlohmann::json> ring_;
  std::mutex file_mutex_;
};

}  // namespace corvano::office
