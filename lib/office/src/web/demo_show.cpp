// The demonstration show: the web service relays the federation's
// demonstration event (riding or driving), a copy of its three answers is
// kept beside the library, and the show is built from them as every event
// taken over from the federation is built, under a training author. Only
// the signed-in account is needed: the web service holds the events' keys.

#include <fstream>
#include <system_error>

#include "corvano/base/failure.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/practice.hpp"
#include "corvano/office/web_service.hpp"
#include "web/web_internal.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

constexpr std::string_view kDemoAuthor = "training: Redaz Ozaruzevez's demo event";
constexpr std::string_view kDemoFolder = "redaz-ozaruzevez";
constexpr const char* kRequests[] = {"getStammdaten", "getOffizielle", "getVeranstaltung"};

void save_copies(Office& office, const json& answers, bool driving) {
  const std::filesystem::path folder = office.library_dir() / kDemoFolder;
  const std::string prefix = driving ? "demoveranstaltung_fa" : "demoveranstaltung";
  for (const char* request : kRequests) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) continue;
    std::ofstream out(folder / (prefix + "-" + request + ".json"),
                      std::ios::binary | std::ios::trunc);
    out << answers.value(request, json()).dump(2);
  }
}

}  // namespace

std::string load_demo_show(Office& office, bool driving) {
  if (!signed_in_account(office)) base::fail("sign in to {} first", kServiceHostName);
  WebReply reply = wait_for_job(office, "/api/demo", json{{"driving", driving}});
  if (!reply.ok()) throw base::Failure(relay_error_message(reply));
  const json answers = reply.body.is_object() ? reply.body : json::object();
  save_copies(office, answers, driving);
  return create_show_from_federation_answers(
      office, kDemoAuthor, answers.value("getStammdaten", json()),
      answers.value("getOffizielle", json()), answers.value("getVeranstaltung", json()));
}

}  // namespace corvano::office
