// The command entry: every command the page sends enters here. A failure is
// recorded (ring and file) after the command has finished, outside every
// other lock, and answered as its text unchanged. Memory running out inside a
// command (a file far larger than any show, say) ends that command with its
// error instead of the program.

#include <new>

#include "corvano/base/failure.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/error_log.hpp"
#include "corvano/office/office.hpp"

namespace corvano::office {

CommandAnswer Office::call(std::string_view command, const nlohmann::json& args) {
  CommandAnswer answer = [&] {
    try {
      return dispatch_office_command(*this, command, args);
    } catch (const std::bad_alloc&) {
      return CommandAnswer::failure(base::fill("out of memory while running {}", command));
    }
  }();
  if (answer.ok()) return answer;
  error_log().record(error_record(command, args, answer.error, now_millis(), known_secrets()));
  return answer;
}

}  // namespace corvano::office
