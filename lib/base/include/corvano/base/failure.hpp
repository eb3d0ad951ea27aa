#pragma once
// A failure is a value that carries one English message. Functions that can
// fail throw `Failure`; the command entry and every handler catch it.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace corvano::base {

class Failure : public std::exception {
 public:
  explicit Failure(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const noexcept { return message_; }

 private:
  std::string message_;
};

// Fills the `{}` holes of a message text, in order.
template <typename... Args>
std::string fill(std::string_view text, Args&&... args) {
  return fmt::format(fmt::runtime(text), std::forward<Args>(args)...);
}

// Throws a `Failure` with the text's holes filled.
template <typename... Args>
[[noreturn]] void fail(std::string_view text, Args&&... args) {
  throw Failure(::corvano::base::fill(text, std::forward<Args>(args)...));
}

}  // namespace corvano::base
