// The registry from the web service: a small stamp request decides whether
// the whole registry is downloaded again, so a sign-in or a `sync_all`
// costs one request while the registry has not changed. The download of an
// online show's riders and horses is a job of the service, followed by a
// forced refresh.

#include "corvano/base/failure.hpp"
#include "corvano/office/registry.hpp"
#include "corvano/office/web_service.hpp"
#include "web/web_internal.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

std::optional<std::uint64_t> stamp_at(const json& body) {
  if (!body.is_object()) return std::nullopt;
  auto at = body.find("at");
  if (at == body.end() || !at->is_number_integer()) return std::nullopt;
  if (!at->is_number_unsigned() && at->get<std::int64_t>() < 0) return std::nullopt;
  return at->get<std::uint64_t>();
}

std::vector<json> record_list(const json& body, std::string_view key) {
  const json list = body.is_object() ? body.value(std::string(key), json()) : json();
  if (!list.is_array()) base::fail("registry: \"{}\" is not a list", key);
  return list.get<std::vector<json>>();
}

}  // namespace

json refresh_registry(Office& office, bool force) {
  std::optional<SignedIn> signed_in = signed_in_account(office);
  if (!signed_in) base::fail("sign in to {} first", kServiceHostName);
  const std::string account_key = registry_account_key(signed_in->account);
  RegistryStore registry = registry_store(office);
  const About local = read_registry_about(registry);
  if (!force) {
    WebReply about = web_request_signed(office, "GET", "/api/registry/about", std::nullopt);
    if (!about.ok()) throw base::Failure(relay_error_message(about));
    std::optional<std::uint64_t> at = stamp_at(about.body);
    if (!at) return about_value(local);
    if (local.account == account_key && local.persons_at && *local.persons_at >= *at) {
      return about_value(local);
    }
  }
  WebReply lists =
      web_request_signed(office, "GET", "/api/registry", std::nullopt, kWebLargeAnswerLimit);
  if (!lists.ok()) throw base::Failure(relay_error_message(lists));
  std::optional<std::uint64_t> at = stamp_at(lists.body);
  if (!at) return about_value(local);
  std::vector<json> persons = record_list(lists.body, "persons");
  std::vector<json> horses = record_list(lists.body, "horses");
  return about_value(store_registry(registry, persons, horses, *at, false, account_key));
}

json registry_download(Office& office, std::string_view show) {
  std::optional<std::string> remote = show_remote_link(office, show);
  if (!remote) {
    base::fail("put the show on {} first: the riders and horses are downloaded there, with its key",
               kServiceHostName);
  }
  WebReply job =
      wait_for_job(office, "/api/shows/" + path_segment(*remote) + "/registry", std::nullopt);
  if (!job.ok()) throw base::Failure(relay_error_message(job));
  return refresh_registry(office, true);
}

}  // namespace corvano::office
