// The command entry: every command the page sends enters here. A failure is
// recorded (ring and file) after the command has finished, outside every
// other lock, and answered as its text, with the long arguments it quotes
// cut as the record cuts them. Memory running out inside a command (a file
// far larger than any show, say) ends that command with its error instead
// of the program, and so does any other fault a library throws (the locks it
// held stay broken, as their owners decide).
//
// Arguments nest at most as deep as the JSON reader reads (127 levels): the
// commands' readers may then walk them as they please. The check walks the
// value with a stack of its own, so no nesting can overflow it.

#include <new>
#include <stdexcept>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/error_log.hpp"
#include "corvano/office/office.hpp"

namespace corvano::office {

namespace {

constexpr std::size_t kArgumentDepth = 127;

bool nests_deeper_than(const nlohmann::json& value, std::size_t limit) {
  std::vector<std::pair<const nlohmann::json*, std::size_t>> stack{{&value, 0}};
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    if (!node->is_structured()) continue;
    if (depth >= limit) return true;
    for (const nlohmann::json& member : *node) stack.emplace_back(&member, depth + 1);
  }
  return false;
}

// Runs `dispatch` for the command, with the checks and the failures' record
// of every command.
template <class Answer, class Dispatch>
Answer answer_command(Office& office, std::string_view command, const nlohmann::json& args,
                      Dispatch&& dispatch) {
  Answer answer = [&] {
    try {
      if (nests_deeper_than(args, kArgumentDepth)) {
        return Answer::failure(base::fill("the arguments of {} nest deeper than {} levels",
                                          command, kArgumentDepth));
      }
      return dispatch(office, command, args);
    } catch (const std::bad_alloc&) {
      return Answer::failure(base::fill("out of memory while running {}", command));
    } catch (const std::exception& fault) {
      return Answer::failure(base::fill("{} failed: {}", command, fault.what()));
    }
  }();
  if (answer.ok()) return answer;
  office.error_log().record(
      error_record(command, args, answer.error, office.now_millis(), office.known_secrets()));
  answer.error = bounded_error_answer(std::move(answer.error), args);
  return answer;
}

}  // namespace

CommandAnswer Office::call(std::string_view command, const nlohmann::json& args) {
  return answer_command<CommandAnswer>(*this, command, args, dispatch_office_command);
}

CommandTextAnswer Office::call_text(std::string_view command, const nlohmann::json& args) {
  return answer_command<CommandTextAnswer>(*this, command, args, dispatch_office_command_text);
}

}  // namespace corvano::office
