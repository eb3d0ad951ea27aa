// A new show made from the federation interface's three answers, and the
// practice show made that way from the built-in sample.

#include "corvano/office/practice.hpp"

#include "corvano/base/failure.hpp"
#include "corvano/fedapi/event.hpp"
#include "corvano/fedapi/master_data.hpp"
#include "corvano/fedapi/swiss_date.hpp"
#include "corvano/fedapi/values.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/record_ids.hpp"
#include "corvano/show/operation.hpp"

namespace corvano::office {

using fedapi::member;

std::string create_show_from_federation_answers(Office& office, std::string_view author,
                                                const nlohmann::json& master_data,
                                                const nlohmann::json& officials,
                                                const nlohmann::json& event) {
  const nlohmann::json& record = member(member(event, "data"), "veranstaltung");
  const std::uint64_t event_id = fedapi::id_from_value(member(record, "id")).value_or(0);
  const nlohmann::json& number = member(record, "nr");
  const std::string base = number.is_string() ? number.get<std::string>() : "training";
  return create_show_from_federation_answers(office, author, {master_data, officials, event}, base,
                                             event_id);
}

std::string create_show_from_federation_answers(Office& office, std::string_view author,
                                                const FederationAnswers& answers,
                                                std::string_view base, std::uint64_t event_id) {
  const std::uint64_t now = office.now_millis();
  const fedapi::FedMasterData master = fedapi::fed_read_master_data(answers.master_data, now);
  const std::vector<show::Official> read_officials = fedapi::fed_read_officials(answers.officials);
  std::vector<show::Change> changes = fedapi::fed_read_event_answer(
      answers.event, master, read_officials, now, new_record_id(office, event_id, now));
  std::vector<show::Operation> operations =
      show::make_operations(office.clock(), std::nullopt, std::string(author), std::move(changes));
  return create_show_with_operations(office, std::string(base), operations);
}

std::string create_practice_show(Office& office, std::string_view language) {
  std::string today;
  try {
    today = fedapi::swiss_local_date_of_millis(office.now_millis());
  } catch (const base::Failure&) {
    throw base::Failure("today's date");
  }
  const FederationAnswers answers = build_training_show(today, language);
  return create_show_from_federation_answers(office, kPracticeAuthor, answers.master_data,
                                             answers.officials, answers.event);
}

}  // namespace corvano::office
