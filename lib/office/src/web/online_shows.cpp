// Online shows: the user's list on the web service, where a show's
// federation requests go, putting a library show online, opening an online
// show by an event's access key, downloading, archiving, unlinking and the
// federation update of an online show.

#include <map>
#include <memory>
#include <mutex>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/sync.hpp"
#include "corvano/office/undo.hpp"
#include "corvano/office/web_service.hpp"
#include "corvano/show/store_meta.hpp"
#include "web/web_internal.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;

// One download of a remote show at a time, so two downloads of the same
// online show never make two library copies.
struct DownloadLocks {
  // Guards the map alone; the mutexes in it are held for the length of a download.
  std::mutex mutex;
  // Shared pointers, so a caller keeps its mutex alive after letting go of the map.
  std::map<std::string, std::shared_ptr<std::mutex>> by_remote;
};

// Returns the mutex unlocked; the caller locks it. The map's lock ends with this function, so a
// long download of one show doesn't hold up another's.
std::shared_ptr<std::mutex> download_lock(Office& office, const std::string& remote) {
  DownloadLocks& locks = office.extension<DownloadLocks>();
  std::lock_guard<std::mutex> hold(locks.mutex);
  auto& slot = locks.by_remote[remote];
  if (!slot) slot = std::make_shared<std::mutex>();
  return slot;
}

// Null for a body that is no object and for a missing key, so answers can name a member without
// checking the reply first.
json member_or_null(const json& body, std::string_view key) {
  if (!body.is_object()) return nullptr;
  auto found = body.find(std::string(key));
  return found == body.end() ? json() : *found;
}

std::optional<std::string> first_author(Office& office, std::string_view show) {
  std::optional<std::string> author;
  with_open_show(office, show,
                 [&](show::ShowStore& store) { author = show::store_first_author(store); });
  return author;
}

// Covers rehearsal and training shows. Both are kept from federation sending by `sending_remote`,
// but a rehearsal may still be put online, which is why `put_show_online` asks
// `is_training_author` instead.
bool is_practice_author(const std::optional<std::string>& author) {
  return author && (*author == kRehearsalAuthor || author->starts_with(kTrainingAuthorPrefix));
}

bool is_training_author(const std::optional<std::string>& author) {
  return author && author->starts_with(kTrainingAuthorPrefix);
}

json claimed_answer(const WebReply& reply) {
  return {{"name", member_or_null(reply.body, "name")},
          {"outcome", "owned"},
          {"owner", member_or_null(reply.body, "owner")},
          {"remote", member_or_null(reply.body, "id")},
          {"request", member_or_null(reply.body, "request")}};
}

// Status 409 alone is not enough: the body must also carry the code "claimed". Other conflicts are
// answered by `failed_outcome`. The object check has to come before `value`, which throws on other
// JSON types.
bool is_claimed(const WebReply& reply) {
  return reply.kind == WebReply::Kind::Failed && reply.status == 409 && reply.body.is_object() &&
         reply.body.value("code", json()) == json("claimed");
}

json failed_outcome(const WebReply& reply) {
  return {{"error", reply_error(reply)}, {"outcome", reply_code(reply)}};
}

// The suffixes are those of SQLite's side files, added to the full file name. Files that are
// absent or can't be removed are passed over.
void remove_show_files(const std::filesystem::path& path) {
  std::error_code ignored;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    std::filesystem::path file = path;
    file += suffix;
    std::filesystem::remove(file, ignored);
  }
}

}  // namespace

// The list of shows is essential and its failure is the answer; a failure of the request list only
// leaves that list empty.
json list_online_shows(Office& office) {
  if (!signed_in_account(office)) return {{"code", "signed_out"}, {"ok", false}};
  WebReply shows = web_request_signed(office, "GET", "/api/shows", std::nullopt);
  if (!shows.ok()) return failed_reply_answer(shows);
  WebReply requests = web_request_signed(office, "GET", "/api/requests", std::nullopt);
  json request_list = requests.ok() ? requests.body : json::array();
  LinkedShows links = linked_shows(office);
  json entries = json::array();
  if (shows.body.is_array()) {
    for (json entry : shows.body) {
      // A null entry stays in the list as an object holding just a null `local`.
      if (entry.is_null()) entry = json::object();
      if (!entry.is_object()) continue;  // the service sends objects; others are left out
      json local = nullptr;
      if (auto id = entry.find("id"); id != entry.end() && id->is_string()) {
        // `local` names the library show linked to this online show, or stays null when there is
        // none.
        if (auto found = links.by_remote.find(id->get<std::string>());
            found != links.by_remote.end()) {
          local = found->second;
        }
      }
      entry["local"] = local;
      entries.push_back(std::move(entry));
    }
  }
  json answer = {{"ok", true}, {"requests", request_list}, {"shows", entries}};
  if (!links.unreadable.empty()) answer["unreadable"] = links.unreadable;
  return answer;
}

// No value means the show does not send through the service: it is a practice show, or it has no
// link to the server in use. The author is checked first, so a rehearsal that is online still gets
// none.
std::optional<std::string> sending_remote(Office& office, std::string_view show) {
  if (is_practice_author(first_author(office, show))) return std::nullopt;
  return show_remote_link(office, show);
}

// Throws on a refusal, unlike most calls here, because the caller expects the log itself and not
// an answer with a code.
json fetch_received_log(Office& office, std::string_view remote) {
  WebReply reply = web_request_signed(
      office, "GET", "/api/shows/" + path_segment(remote) + "/received", std::nullopt);
  if (!reply.ok()) throw base::Failure(send_error_message(reply_code(reply), reply_error(reply)));
  return reply.body;
}

// Stores the server beside the remote id; `show_remote_link` needs both to accept the link.
void link_show_to_remote(Office& office, std::string_view show, const std::string& remote) {
  const std::string base = server_base_url(office);
  with_open_show(office, show,
                 [&](show::ShowStore& store) { show::store_link(store, base, remote); });
}

void clear_show_link(Office& office, std::string_view show) {
  with_open_show(office, show, [](show::ShowStore& store) { show::store_unlink(store); });
}

bool show_is_empty(Office& office, std::string_view show) {
  bool empty = false;
  with_open_show(office, show,
                 [&](show::ShowStore& store) { empty = show::store_count_operations(store) == 0; });
  return empty;
}

// The checks that need no request come first: training, signed out, already linked, missing key.
// Each has its own outcome, so the caller can ask the user for what is lacking and call again.
json put_show_online(Office& office, std::string_view show,
                     const std::optional<std::string>& access_key) {
  const std::optional<std::string> author = first_author(office, show);
  if (is_training_author(author)) return {{"outcome", "training"}};
  if (!signed_in_account(office)) return {{"outcome", "signed_out"}};
  if (std::optional<std::string> remote = show_remote_link(office, show)) {
    return {{"outcome", "linked"}, {"remote", *remote}};
  }
  std::optional<show::Event> event =
      with_show(office, show, [](const show::ShowStore& store) { return store.state.event; });
  const bool rehearsal = author == kRehearsalAuthor;
  json body;
  // Without an event the show's library name serves as both name and number, and no key is needed.
  if (!event) {
    body = {{"name", std::string(show)}, {"number", std::string(show)}};
  } else {
    const std::string title = event->title.empty() ? std::string() : event->title.front();
    // A rehearsal goes online without an access key and without its event id. Its name carries the
    // number: title "Spring" and number 12 give "Spring (12)".
    if (rehearsal) {
      body = {{"name", base::fill("{} ({})", title, event->number)}, {"number", event->number}};
    } else {
      // This also stores a newly given key, so a later call can do without it.
      std::optional<std::string> key = resolve_event_access_key(office, show, access_key);
      if (!key) return {{"outcome", "need_key"}};
      body = {{"access_key", *key},
              {"event_id", event->id},
              {"name", title},
              {"number", event->number}};
    }
  }
  WebReply reply = wait_for_job(office, "/api/shows", body);
  if (reply.ok()) {
    // Only a newly created online show is linked and filled from this one. When the service
    // answers that the user is already a member, the library show stays unlinked and the caller
    // gets the remote id and role.
    if (reply.body.is_object() && reply.body.value("created", json()) == json(true)) {
      if (!reply.body.contains("id") || !reply.body["id"].is_string()) {
        throw base::Failure("the server gave no show id");
      }
      const std::string remote = reply.body["id"].get<std::string>();
      // The link must be stored before the sync, which works on the show by its name and is not
      // given the remote id.
      link_show_to_remote(office, show, remote);
      Note note = sync_show(office, show);
      return {{"outcome", "made"}, {"remote", remote}, {"sync", note_value(note)}};
    }
    return {{"outcome", "member"},
            {"remote", member_or_null(reply.body, "id")},
            {"role", member_or_null(reply.body, "role")}};
  }
  if (is_claimed(reply)) return claimed_answer(reply);
  return failed_outcome(reply);
}

// Blank and demonstration keys are answered from the settings, before the account is looked at or
// any request is made.
json open_show_with_key(Office& office, const std::string& access_key) {
  const std::string key(base::trim_white_space(access_key));
  if (key.empty()) return {{"outcome", "need_key"}};
  const Settings settings = load_settings(office);
  for (const std::string& demo : settings.demo_access_keys) {
    if (key == demo) return {{"outcome", "training"}};
  }
  if (!signed_in_account(office)) return {{"outcome", "signed_out"}};
  office.remember_secret(key);
  WebReply reply = wait_for_job(office, "/api/shows", json{{"access_key", key}});
  if (reply.ok()) {
    // Kept before the id is checked and the show fetched, so the key is still there if the
    // download fails.
    store_event_access_key(office, key, member_or_null(reply.body, "event_id"));
    if (!reply.body.is_object() || !reply.body.contains("id") || !reply.body["id"].is_string()) {
      throw base::Failure("the server gave no show id");
    }
    const std::string remote = reply.body["id"].get<std::string>();
    const char* word = reply.body.value("created", json()) == json(true) ? "made" : "member";
    // Also right for a member who has the show already: it answers the existing library show and
    // makes no copy.
    json download = fetch_online_show(office, remote);
    if (download.value("ok", false)) {
      return {{"outcome", word}, {"remote", remote}, {"show", download["show"]}};
    }
    return {{"error", member_or_null(download, "error")},
            {"outcome", member_or_null(download, "code")}};
  }
  if (is_claimed(reply)) {
    // The key is valid for the event though someone else owns the online show, so it is kept here
    // too.
    store_event_access_key(office, key, member_or_null(reply.body, "event_id"));
    return claimed_answer(reply);
  }
  return failed_outcome(reply);
}

// Makes an empty library show, links it and lets the sync fill it. If no operation arrives, the
// new show is removed again.
json fetch_online_show(Office& office, const std::string& remote) {
  std::shared_ptr<std::mutex> lock = download_lock(office, remote);
  std::lock_guard<std::mutex> hold(*lock);
  // Looked up under the lock: a second caller waits for the first download, then finds its link
  // and answers the same show.
  LinkedShows links = linked_shows(office);
  if (auto found = links.by_remote.find(remote); found != links.by_remote.end()) {
    return {{"ok", true}, {"show", found->second}};
  }
  if (!signed_in_account(office)) return {{"code", "signed_out"}, {"ok", false}};
  // Drops the part after the last hyphen: "spring-cup-x7" gives "spring-cup", and an id without a
  // hyphen is used whole.
  const std::size_t hyphen = remote.rfind('-');
  const std::string base = hyphen == std::string::npos ? remote : remote.substr(0, hyphen);
  // The office's safe name rule: no hidden, empty or path-like file names.
  const std::string name = create_show_with_operations(office, base, {});
  link_show_to_remote(office, name, remote);
  Note note = sync_show(office, name);
  // Success is judged by what arrived, not by the note's status: a sync that ended with an error
  // but brought operations keeps the show.
  if (!show_is_empty(office, name)) {
    // What the show's log holds that did not apply, or that the merge
    // numbered anew, said as an import of its archive says it.
    json answer{{"ok", true}, {"show", name}};
    if (note.not_applied) answer["not_applied"] = *note.not_applied;
    add_replay_notices(answer, views::ReplayNotices{note.lost, note.renumbered});
    return answer;
  }
  // The open show is let go before its files are deleted, so no open store is left on a removed
  // file.
  with_library_lock(office, [&](OpenShows& shows) { shows.forget(name); });
  remove_show_files(show_file_path(office, name));
  remove_sync_note(office, name);
  // A sync that went well but brought nothing would say "synced", so the failure is called "empty"
  // instead; other statuses are passed on as the code.
  return {{"code", note.status == "synced" ? std::string("empty") : note.status},
          {"error", note.error ? json(*note.error) : json()},
          {"ok", false}};
}

// A library show takes precedence, and the remote id is read only without one. With a remote id,
// the linked library show is marked too if there is one.
json archive_online_show(Office& office, const std::optional<std::string>& show,
                         const std::optional<std::string>& remote_argument, bool archived) {
  std::optional<std::string> remote;
  std::optional<std::string> library_show;
  if (show) {
    remote = show_remote_link(office, *show);
    library_show = show;
  } else {
    if (!remote_argument) throw base::Failure("missing argument show");
    remote = remote_argument;
    LinkedShows links = linked_shows(office);
    if (auto found = links.by_remote.find(*remote); found != links.by_remote.end()) {
      library_show = found->second;
    }
  }
  // The service is asked first, and a refusal leaves the local mark as it was. A show without a
  // link is only marked in its own file.
  if (remote) {
    WebReply reply =
        web_request_signed(office, "POST", "/api/shows/" + path_segment(*remote) + "/archive",
                           json{{"archived", archived}});
    if (!reply.ok()) return failed_reply_answer(reply);
  }
  if (library_show) {
    with_open_show(office, *library_show, [&](show::ShowStore& store) {
      show::store_meta_set(store, show::kMetaArchived,
                           archived ? std::optional<std::string>("1") : std::nullopt);
    });
  }
  return {{"archived", archived}, {"ok", true}};
}

// The library show and its operations stay; the link, the sync note and perhaps the event's key
// go.
json unlink_online_show(Office& office, std::string_view show) {
  clear_show_link(office, show);
  remove_sync_note(office, show);
  // The event's key is no longer needed by this show: it stays only while
  // another show of the same event is in the library.
  forget_event_key_unless_used(office, show_event_id(office, show), show);
  return show_sync_status(office, show);
}

// Goes by `sending_remote`, so a practice show answers "not_online" even if it is linked.
json update_from_federation(Office& office, std::string_view show) {
  std::optional<std::string> remote = sending_remote(office, show);
  if (!remote) return {{"code", "not_online"}, {"ok", false}};
  WebReply job =
      wait_for_job(office, "/api/shows/" + path_segment(*remote) + "/update", std::nullopt);
  if (!job.ok()) return failed_reply_answer(job);
  // The service has put the update into the online show; this sync brings it into the library
  // copy.
  Note note = sync_show(office, show);
  return {{"added", member_or_null(job.body, "added")}, {"ok", true}, {"sync", note_value(note)}};
}

}  // namespace corvano::office
