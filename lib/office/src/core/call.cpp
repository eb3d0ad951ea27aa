// The command entry: every command the page sends enters here. A failure is
// recorded (ring and file) after the command has finished, outside every
// other lock, and answered as its text unchanged.

#include "corvano/office/command.hpp"
#include "corvano/office/error_log.hpp"
#include "corvano/office/office.hpp"

namespace corvano::office {

CommandAnswer Office::call(std::string_view command, const nlohmann::json& args) {
  CommandAnswer answer = dispatch_office_command(*this, command, args);
  if (answer.ok()) return answer;
  error_log().record(error_record(command, args, answer.error, now_millis(), known_secrets()));
  return answer;
}

}  // namespace corvano::office
