/*
 * Asks an HTTPS endpoint for a newer release, keeps it as the waiting update, and later downloads,
 * verifies and installs it. check builds the URL, reads the answer with read_release, compares
 * versions and checks the signed comment before it stores anything in waiting_. install takes that
 * value out again, so it needs a successful check before it, and hands the bytes to the installer
 * only once the signature and the signed version hold. The two methods share waiting_ under its
 * mutex, while the network work runs outside the lock.
 */
#include "updater.hpp"

#include "http_get.hpp"
#include "minisign.hpp"
#include "semver.hpp"

#include <corvano/base/failure.hpp>
#include <corvano/base/utf8.hpp>

#include <corvano/office/curl_library.hpp>
#include <sys/utsname.h>

#include <memory>
#include <regex>

namespace corvano::app {

using base::fail;
using nlohmann::json;

namespace {

constexpr std::string_view kNoRelease = "Could not fetch a valid release JSON from the remote";

std::string user_agent(const UpdaterSettings& settings) {
  return "corvano-updater/" + settings.current_version;
}

// The search resumes behind the inserted value, so a value that contains the searched text is not
// expanded again and the loop ends. The searched text must not be empty.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
}

// Lets unique_ptr release the URL handle on each way out of endpoint_url, also when fail throws.
struct UrlFree {
  void operator()(CURLU* url) const { office::curl_library().url_cleanup(url); }
};

// The endpoint parsed as a URL, with its {{…}} holes filled in their plain
// and percent-encoded forms.
std::string endpoint_url(const std::string& base_url, const UpdaterSettings& settings) {
  const std::string text = base_url + "/api/updates/{{target}}/{{arch}}/{{current_version}}";
  const office::CurlLibrary& api = office::curl_library();
  std::unique_ptr<CURLU, UrlFree> url(api.url());
  if (!url) fail("the URL parser could not start");
  if (CURLUcode code = api.url_set(url.get(), CURLUPART_URL, text.c_str(), 0); code != CURLUE_OK) {
    fail("{}", api.url_strerror(code));
  }
  // The strings url_get hands out belong to the caller and go back through api.free. The scheme is
  // compared before it is freed, and stays null when it cannot be read, which counts as not
  // secure.
  char* scheme = nullptr;
  api.url_get(url.get(), CURLUPART_SCHEME, &scheme, 0);
  const bool secure = scheme && std::string_view(scheme) == "https";
  api.free(scheme);
  if (!secure) fail("The configured updater endpoint must use a secure protocol like `https`.");
  char* full = nullptr;
  if (CURLUcode code = api.url_get(url.get(), CURLUPART_URL, &full, 0); code != CURLUE_OK) {
    fail("{}", api.url_strerror(code));
  }
  std::string result(full);
  api.free(full);
  // Both spellings are replaced because the URL read back may carry the braces as they are or
  // percent-encoded. In the first format string doubled braces stand for single ones, so "target"
  // gives "{{target}}". With linux, x86_64 and 1.2.0 the path ends in "/linux/x86_64/1.2.0".
  for (auto [name, value] : {std::pair{"target", settings.target}, std::pair{"arch", settings.arch},
                             std::pair{"current_version", settings.current_version}}) {
    replace_all(result, fmt::format("{{{{{}}}}}", name), value);
    replace_all(result, fmt::format("%7B%7B{}%7D%7D", name), value);
  }
  return result;
}

// The pattern fixes the shape and the numbers are then checked for range. Second 60 is let
// through, as RFC 3339 allows it for leap seconds: "12:00:60Z" passes as a time, "24:00:00Z" does
// not.
bool rfc3339(const std::string& text) {
  static const std::regex form(
      R"(^(\d{4})-(\d{2})-(\d{2})[Tt ](\d{2}):(\d{2}):(\d{2})(\.\d+)?([Zz]|[+-](\d{2}):(\d{2}))$)");
  std::smatch m;
  if (!std::regex_match(text, m, form)) return false;
  auto n = [&](int i) { return std::stoi(m[i].str()); };
  // Group 9 is unmatched when the zone is "Z"; its text would then be empty and stoi would throw,
  // so matched is tested first.
  bool offset_ok = !m[9].matched || (n(9) < 24 && n(10) < 60);
  return n(2) >= 1 && n(2) <= 12 && n(3) >= 1 && n(3) <= 31 && n(4) < 24 && n(5) < 60 && n(6) <= 60 &&
         offset_ok;
}

std::string text_member(const json& object, const char* key, std::string_view missing) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) fail("{}", missing);
  return it->get<std::string>();
}

PendingUpdate read_release(const json& release, const UpdaterSettings& settings) {
  if (!release.is_object()) fail("{}", kNoRelease);
  PendingUpdate update;
  update.release = release;
  update.version = text_member(release, "version", kNoRelease);
  // Only the type of the notes is checked here; their text stays in update.release.
  if (auto it = release.find("notes"); it != release.end() && !it->is_string() && !it->is_null()) {
    fail("{}", kNoRelease);
  }
  update.date = nullptr;
  if (auto it = release.find("pub_date"); it != release.end() && !it->is_null()) {
    if (!it->is_string()) fail("invalid value for `pub_date`: expected an RFC 3339 date-time text");
    if (!rfc3339(it->get<std::string>())) {
      fail("invalid value for `pub_date`: {} is not an RFC 3339 date-time",
           base::debug_quote(it->get<std::string>()));
    }
    update.date = *it;
  }
  // A platforms member, when present, decides alone: url and signature then come from its entry,
  // such as "linux-x86_64", and the top-level ones are not consulted.
  const json* source = &release;
  if (auto platforms = release.find("platforms"); platforms != release.end()) {
    if (!platforms->is_object()) fail("{}", kNoRelease);
    const std::string platform = settings.target + "-" + settings.arch;
    auto entry = platforms->find(platform);
    if (entry == platforms->end()) {
      fail("the platform `{}` was not found in the response `platforms` object", platform);
    }
    source = &*entry;
    if (!source->is_object()) fail("{}", kNoRelease);
  }
  update.url = text_member(*source, "url", "the `url` field was not set on the updater response");
  update.signature =
      text_member(*source, "signature", "the `signature` field was not set on the updater response");
  return update;
}

// Signed versions are required: the signature's trusted comment must name
// the version that the endpoint announced.
void require_signed_version(const MinisignSignature& signature, const std::string& announced) {
  auto version = signed_version(signature.trusted_comment);
  if (!version) {
    fail("The update signature does not specify the version it was signed for, which "
         "`requireSignedVersion` requires. Re-sign and re-publish this release, or disable "
         "`requireSignedVersion`.");
  }
  if (*version != announced) {
    fail("The update was signed for version {} but the update endpoint announced version {}. The "
         "endpoint response may have been tampered with to force installing a different release.",
         *version, announced);
  }
}

}  // namespace

std::string machine_arch() {
  struct utsname name {};
  if (::uname(&name) != 0) return "x86_64";
  return name.machine;
}

// The installer is held by reference and must outlive the updater.
Updater::Updater(UpdaterSettings settings, Installer& installer)
    : settings_(std::move(settings)), installer_(installer) {}

bool Updater::configured() const { return !base::trim_white_space(settings_.public_key).empty(); }

json Updater::check(const std::string& base_url) {
  json answer = json::object();
  answer["current"] = settings_.current_version;
  answer["on"] = configured();
  // With no key the answer is just current and on = false; nothing is fetched and waiting_ stays
  // as it was.
  if (!configured()) return answer;

  // The endpoint and the key are read before the request, so a bad setting is reported with its
  // own text and not as kNoRelease.
  const std::string url = endpoint_url(settings_.endpoint_base.empty() ? base_url : settings_.endpoint_base, settings_);
  const MinisignKey key = parse_minisign_key(base::trim_white_space(settings_.public_key));
  HttpGot got;
  try {
    got = http_get({url, "application/json", user_agent(settings_), "https", settings_.ca_file, {}});
  } catch (const base::Failure&) {
    fail("{}", kNoRelease);
  }

  std::optional<PendingUpdate> found;
  if (got.status == 200) {
    // With exceptions switched off, parse marks bad JSON as discarded, which is tested next.
    json release = json::parse(got.body, nullptr, false);
    if (release.is_discarded()) fail("{}", kNoRelease);
    PendingUpdate update = read_release(release, settings_);
    auto announced = parse_semver(update.version);
    auto running = parse_semver(settings_.current_version);
    if (!announced || !running) fail("{}", kNoRelease);
    // An equal or older version is no error; found just stays empty. Running 1.2.0 and announced
    // 1.2.0+b5 compare as equal, so nothing is offered.
    if (compare_semver(*announced, *running) > 0) {
      // Checked before the update is kept, so one signed for another
      // version is never offered.
      MinisignSignature signature = parse_minisign_signature(update.signature);
      verify_trusted_comment(key, signature);
      require_signed_version(signature, update.version);
      found = std::move(update);
    }
  } else if (got.status != 204) {
    fail("{}", kNoRelease);
  }

  if (found) {
    answer["version"] = found->version;
    answer["date"] = found->date;
  }
  // Reached only when nothing above threw, so a failed check leaves the earlier waiting update in
  // place, while a check that finds none clears it.
  std::lock_guard lock(waiting_mutex_);
  waiting_ = std::move(found);
  return answer;
}

void Updater::install(const Progress& progress) {
  std::optional<PendingUpdate> update;
  {
    // Swapping under the lock hands the update to one caller only; a second install at the same
    // time finds nothing waiting.
    std::lock_guard lock(waiting_mutex_);
    update.swap(waiting_);
  }
  if (!update) fail("no update waiting");

  auto send = [&](const json& payload) {
    try {
      if (progress) progress(payload);
    } catch (...) {
      // A progress event that cannot be delivered is no reason to stop.
    }
  };
  HttpGet request{update->url, "application/octet-stream", user_agent(settings_), "http,https",
                  settings_.ca_file, {}};
  // A total that is not known goes out as null.
  request.on_chunk = [&](std::uint64_t done, std::optional<std::uint64_t> total) {
    send({{"done", done}, {"total", total ? json(*total) : json(nullptr)}});
  };
  HttpGot got = http_get(request);
  if (got.status < 200 || got.status > 299) fail("the update download answered HTTP {}", got.status);
  // Sent before the signature is checked, so a failure can still follow this event.
  send({{"installing", true}});

  const MinisignKey key = parse_minisign_key(base::trim_white_space(settings_.public_key));
  const MinisignSignature signature = parse_minisign_signature(update->signature);
  // Must come before replace, since nothing after it looks at the bytes again. It also checks the
  // trusted comment that the next line reads the version from.
  verify_minisign(key, signature, got.body);
  require_signed_version(signature, update->version);
  // A throw from replace skips the restart, so the running program goes on.
  installer_.replace(got.body);
  installer_.restart();
}

}  // namespace corvano::app
