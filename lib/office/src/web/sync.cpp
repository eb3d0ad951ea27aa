// Synchronisation of an online show between this computer and the web
// service, and the sync status the page shows.
//
// Design notes: the protocol's rules, each kept by the function named.
//
//  1. Link. A show takes part only while its meta "server" equals the current
//     base address byte for byte and it has a "remote" (`show_remote_link`).
//     Any other show answers the note "local" without a lock or a request,
//     and that note is never stored.
//  2. One sync per show. `syncing_shows` holds the names whose sync runs; a
//     name is added when a sync starts and removed on every way out (the
//     `Syncing` guard). An overlapping call for the same show answers the
//     stored note (the empty note before the first) at once, without a
//     request. Different shows synchronise in parallel.
//  3. Locks. `syncing_shows` is held only to test and add or remove a name
//     (and, for an overlapping call, while the stored note is copied);
//     `sync_notes` only to copy or store one note; the show's lock only for
//     one show-file step (`show_step`). None is held across a request, so
//     edits of the show go on while a sync waits for the service. A broken
//     lock of the two sets answers "busy".
//  4. Mirror. Each sync that finds the show in GET /api/shows mirrors its
//     "archived" (meta "1" or no key) and "role" into the show file before
//     anything else (`mirror_entry`). A show missing from the list is
//     "no_access" and nothing is pushed.
//  5. Push. The operations with `synced` 0 go in stamp order, at most 1,000
//     per request (`push`). An accepted batch is marked synced in one
//     transaction after the answer; refused ids stay unsynced, end the push
//     and make the status "clock". Operations recorded while a batch is on
//     its way are pushed by a later batch or the next sync. The service's
//     "now" gives `clock_ahead` when this clock is more than 60 s ahead.
//  6. Pull. Pages after the stored cursor (`pull`): each page is stored as
//     synced and the cursor set to the page's cursor in one transaction, so
//     a page is never half taken, nor taken without its cursor. An
//     operation already held is only marked synced. The replay checks every
//     pulled operation as it checks local ones (refused ones stand in the
//     show's conflicts).
//  7. Guard against a hostile or broken service. A page holding an operation
//     stamped more than five minutes after this computer's clock is refused
//     whole (its stamp would drag this computer's stamp clock into the
//     future): nothing of it is stored, the cursor stays, the note is
//     "clock". A service that answers "more" without moving the cursor, or
//     for more than 10,000 pages in one sync, ends the sync with "error".
//  8. Outcome. A sync never fails as a command: every failure of the service
//     or of the show file ends in the note (`sync_show`): "signed_out",
//     "no_access", "offline" and "clock" by their codes, everything else
//     "error"; a failed note keeps the previous note's last good values.
//     Work already done stays done: batches marked, pages stored, meta
//     mirrored.
//  9. Notes live in memory only: replaced by every sync that runs, removed by
//     unlinking, all dropped at sign-out.

#include "corvano/office/sync.hpp"

#include <iterator>
#include <map>
#include <set>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/office/breakable_mutex.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/web_service.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/readers.hpp"
#include "corvano/show/store_meta.hpp"

CORVANO_JSON_DEFINE(corvano::office::Note) {
  using namespace corvano::base::json;  // NOLINT(google-build-using-namespace)
  using N = corvano::office::Note;
  static const Record<N> form("struct Note", {
                                                 field("status", &N::status),
                                                 field("last_ok", &N::last_ok),
                                                 field("error", &N::error),
                                                 field("clock_ahead", &N::clock_ahead),
                                                 field("role", &N::role),
                                                 field("owner", &N::owner),
                                                 field("requests", &N::requests),
                                                 field("pushed", &N::pushed),
                                                 field("pulled", &N::pulled),
                                                 field("held", &N::held),
                                                 field("not_applied", &N::not_applied),
                                                 field("lost", &N::lost),
                                                 field("renumbered", &N::renumbered),
                                             });
  return form;
}

namespace corvano::office {

namespace {

using nlohmann::json;

constexpr std::uint64_t kPushBatch = 1'000;
constexpr std::int64_t kClockAheadMillis = 60'000;
constexpr std::uint64_t kPullFutureMillis = 5 * 60'000;
constexpr std::uint64_t kPullPageLimit = 10'000;

struct SyncState {
  BreakableMutex notes_mutex;
  std::map<std::string, Note, std::less<>> notes;
  BreakableMutex syncing_mutex;
  std::set<std::string, std::less<>> syncing;
};

SyncState& sync_state(Office& office) {
  return office.extension<SyncState>();
}

// Holds a show's name in `syncing_shows` until it goes out of scope.
class Syncing {
 public:
  Syncing(SyncState& state, std::string name) : state_(state), name_(std::move(name)) {}
  ~Syncing() {
    std::lock_guard<std::mutex> hold(state_.syncing_mutex.native());
    state_.syncing.erase(name_);
  }
  Syncing(const Syncing&) = delete;
  Syncing& operator=(const Syncing&) = delete;

 private:
  SyncState& state_;
  std::string name_;
};

// One show-file step; a failure comes back as a local failure.
template <class Body>
std::optional<WebReply> show_step(Office& office, std::string_view show, Body&& body) {
  try {
    with_open_show(office, show, body);
    return std::nullopt;
  } catch (const base::Failure& failure) {
    return WebReply::local_failure(failure.message());
  }
}

std::optional<std::string> text_member(const json& object, std::string_view key) {
  auto found = object.find(std::string(key));
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::int64_t requests_count(const json& entry) {
  auto found = entry.find("requests");
  if (found == entry.end() || !found->is_number_integer()) return 0;
  if (found->is_number_unsigned()) {
    std::uint64_t n = found->get<std::uint64_t>();
    return n <= static_cast<std::uint64_t>(INT64_MAX) ? static_cast<std::int64_t>(n) : 0;
  }
  return found->get<std::int64_t>();
}

std::int64_t parse_cursor(const std::optional<std::string>& text) {
  if (!text || text->empty()) return 0;
  std::string_view digits = *text;
  bool negative = false;
  if (digits.front() == '+' || digits.front() == '-') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return 0;
  std::uint64_t magnitude = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (magnitude > (UINT64_MAX - digit) / 10) return 0;
    magnitude = magnitude * 10 + digit;
  }
  if (negative) {
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) return 0;
    return magnitude == static_cast<std::uint64_t>(INT64_MAX) + 1
               ? INT64_MIN
               : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) return 0;
  return static_cast<std::int64_t>(magnitude);
}

std::optional<std::int64_t> signed_value(const json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
    return std::nullopt;
  }
  return value.get<std::int64_t>();
}

// A pulled page: its operations, and its "cursor" and "more" as they came
// (null when missing).
struct Page {
  std::vector<show::Operation> operations;
  json cursor;
  json more;
};

// The page read straight from its text: the operations of "ops" into their
// list, "cursor" and "more" as values, every other member skipped. False, and
// `page` left to be read again, for anything else (a body that is no object,
// a member given twice, any error): that goes by `read_page_value`, which
// keeps its texts.
bool read_page_text(std::string_view text, Page& page) {
  try {
    base::json::TextReader in(text);
    if (in.peek_ws() != '{') return false;
    bool ops = false;
    bool cursor = false;
    bool more = false;
    in.enter();
    bool first = true;
    std::string_view key;
    std::string scratch;
    while (in.next_key_view(first, key, scratch)) {
      in.colon();
      bool* seen = key == "ops"      ? &ops
                   : key == "cursor" ? &cursor
                   : key == "more"   ? &more
                                     : nullptr;
      if (seen == nullptr) {
        in.skip_value();
        continue;
      }
      if (*seen) return false;  // the later one counts: the value road says which
      *seen = true;
      if (seen == &ops) {
        // Element by element: the list's form would buffer the whole page
        // as content before reading it.
        if (in.peek_ws() != '[') return false;
        const base::json::Form& form = base::json::form_of<show::Operation>();
        in.enter();
        bool first_operation = true;
        while (in.next_element(first_operation)) {
          form.read_text(in, &page.operations.emplace_back());
        }
        in.leave();
        in.end_array();
      } else {
        (seen == &cursor ? page.cursor : page.more) = in.read_value();
      }
    }
    in.leave();
    in.end_object();
    in.finish();
    if (!ops) return false;  // no "ops": refused with the value road's text
    return true;
  } catch (const base::Failure&) {
    return false;
  }
}

// The page by the value road: the body parsed (null when it does not read),
// its "ops" read as operations. Throws `Failure`.
Page read_page_value(std::string_view text) {
  json body;
  if (!text.empty()) {
    try {
      body = base::json::parse_json_value(text);
    } catch (const base::Failure&) {
      body = nullptr;
    }
  }
  Page page;
  const json ops = body.is_object() && body.contains("ops") ? body["ops"] : json();
  page.operations = show::operations_from_value<show::Change>(ops);
  if (body.is_object()) {
    page.cursor = body.value("cursor", json());
    page.more = body.value("more", json());
  }
  return page;
}

WebReply no_longer_on_show() {
  return WebReply::failed(404, json{{"code", "no_access"}, {"error", "no longer on this show"}});
}

// Push (note 5): batches of at most 1,000 until none is left or one is refused.
std::optional<WebReply> push(Office& office, std::string_view show, const std::string& path,
                             Note& note) {
  for (;;) {
    std::vector<show::Operation> batch;
    if (auto failure = show_step(office, show, [&](show::ShowStore& store) {
          batch = show::store_load_unsynced(store, kPushBatch);
        })) {
      return failure;
    }
    if (batch.empty()) return std::nullopt;
    // The service takes each operation once, by its id: a push whose
    // connection dropped may go again.
    WebReply reply =
        web_request_signed(office, "POST", path, json{{"ops", show::operations_to_value(batch)}},
                           kWebAnswerLimit, Resend::Allowed);
    if (!reply.ok()) return reply;
    std::set<std::string> refused;
    if (reply.body.is_object() && reply.body.contains("refused") &&
        reply.body["refused"].is_array()) {
      for (const json& id : reply.body["refused"]) {
        if (id.is_string()) refused.insert(id.get<std::string>());
      }
    }
    std::vector<std::string> accepted;
    for (const show::Operation& operation : batch) {
      if (!refused.contains(operation.id)) accepted.push_back(operation.id);
    }
    note.pushed += accepted.size();
    if (auto failure = show_step(office, show, [&](show::ShowStore& store) {
          show::store_mark_synced(store, accepted);
        })) {
      return failure;
    }
    if (reply.body.is_object() && reply.body.contains("now") &&
        reply.body["now"].is_number_integer() &&
        (reply.body["now"].is_number_unsigned() || reply.body["now"].get<std::int64_t>() >= 0)) {
      const std::uint64_t server = reply.body["now"].get<std::uint64_t>();
      const std::uint64_t here = office.now_millis();
      note.clock_ahead.reset();
      if (here > server && here - server > static_cast<std::uint64_t>(kClockAheadMillis) &&
          here - server <= static_cast<std::uint64_t>(INT64_MAX)) {
        note.clock_ahead = static_cast<std::int64_t>(here - server);
      }
    }
    if (accepted.size() != batch.size()) {
      note.status = "clock";
      return std::nullopt;
    }
  }
}

// Pull (notes 6 and 7): pages after the stored cursor until "more" ends.
std::optional<WebReply> pull(Office& office, std::string_view show, const std::string& path,
                             Note& note) {
  std::optional<show::ReplayMark> before_pull;
  for (std::uint64_t page = 0;; ++page) {
    if (page >= kPullPageLimit) {
      return WebReply::local_failure(base::fill(
          "the web service kept announcing more changes after {} pages; the pull stopped",
          kPullPageLimit));
    }
    std::int64_t cursor = 0;
    if (auto failure = show_step(office, show, [&](show::ShowStore& store) {
          cursor = parse_cursor(show::store_meta_get(store, show::kMetaCursor));
        })) {
      return failure;
    }
    WebReply reply =
        web_request_signed(office, "GET", base::fill("{}?after={}", path, cursor), std::nullopt,
                           kWebLargeAnswerLimit, Resend::OnlyReading, Answer::Text);
    if (!reply.ok()) return reply;
    Page read;
    if (!read_page_text(reply.text, read)) {
      try {
        read = read_page_value(reply.text);
      } catch (const base::Failure& failure) {
        return WebReply::local_failure(failure.message());
      }
    }
    reply.text = std::string();
    std::vector<show::Operation>& operations = read.operations;
    const std::uint64_t limit = office.now_millis() + kPullFutureMillis;
    for (const show::Operation& operation : operations) {
      if (operation.stamp.millis > limit) {
        return WebReply::failed(
            500, json{{"code", "clock"},
                      {"error",
                       base::fill("operation {} is stamped {} s after this computer's "
                                  "clock; its page was not taken: check the clocks",
                                  operation.id,
                                  (operation.stamp.millis - limit + kPullFutureMillis) / 1000)}});
      }
    }
    const std::int64_t next = signed_value(read.cursor).value_or(cursor);
    // A page of an older version may set a class's counts outside what a
    // class may have: the show holds them (`bound_change_counts`) and the
    // note says what it counts instead; so it does of a count that the
    // class's values now raise (a peer's count below them, or its values
    // above ours), once.
    const std::vector<show::HeldCount> held = show::held_counts(operations);
    const std::vector<std::string> counted = show::count_classes(operations);
    // The page and its cursor in one transaction: a page is never taken
    // without its cursor, nor the cursor moved without its page.
    if (auto failure = show_step(office, show, [&](show::ShowStore& store) {
          const std::vector<show::CountRaise> raised = show::count_raises(store.state, counted);
          // What the page leaves unapplied is told; and the numbers given
          // anew, from the lists as they stood before the whole pull (those
          // the secretary saw) to the lists now.
          const show::ReplayMark before(store.state);
          if (!before_pull) before_pull.emplace(before);
          note.pulled += show::store_record_pulled(store, std::move(operations), [&] {
            show::store_meta_set(store, show::kMetaCursor, std::to_string(next));
          });
          for (std::string& notice : show::held_count_notices(store.state, held, counted, raised)) {
            note.held.push_back(std::move(notice));
          }
          show::ReplayNews news = before.news(store.state);
          news.renumbered = before_pull->numbers_shown_anew(store.state);
          if (!news.empty() || !note.renumbered.empty()) {
            views::ReplayNotices told = replay_notices_of(office, store, news);
            std::move(told.lost.begin(), told.lost.end(), std::back_inserter(note.lost));
            note.renumbered = std::move(told.renumbered);
          }
        })) {
      return failure;
    }
    const bool more = read.more == json(true);
    if (!more) return std::nullopt;
    if (next == cursor) {
      return WebReply::local_failure(
          "the web service announced more changes without moving its cursor; the pull stopped");
    }
  }
}

// The sync's work into `note`; the reply that stopped it, if one did.
std::optional<WebReply> sync_show_ops(Office& office, std::string_view show,
                                      const std::string& remote, Note& note) {
  WebReply list = web_request_signed(office, "GET", "/api/shows", std::nullopt);
  if (!list.ok()) return list;
  if (!list.body.is_array()) return no_longer_on_show();
  const json* entry = nullptr;
  for (const json& element : list.body) {
    if (element.is_object() && text_member(element, "id") == remote) {
      entry = &element;
      break;
    }
  }
  if (entry == nullptr) return no_longer_on_show();
  const bool archived = entry->value("archived", json()) == json(true);
  const std::optional<std::string> role = text_member(*entry, "role");

  note.role = role;
  note.owner = text_member(*entry, "owner");
  note.requests = requests_count(*entry);
  note.status = "synced";

  if (auto failure = show_step(office, show, [&](show::ShowStore& store) {
        const bool stored = show::meta_archived(show::store_meta_get(store, show::kMetaArchived));
        if (stored != archived) {
          show::store_meta_set(store, show::kMetaArchived,
                               archived ? std::optional<std::string>("1") : std::nullopt);
        }
        if (show::store_meta_get(store, show::kMetaRole) != role) {
          show::store_meta_set(store, show::kMetaRole, role);
        }
      })) {
    return *failure;
  }

  const std::string path = "/api/shows/" + path_segment(remote) + "/ops";
  if (auto failure = push(office, show, path, note)) return *failure;
  if (auto failure = pull(office, show, path, note)) return *failure;
  note.last_ok = office.now_millis();
  return std::nullopt;
}

Note failed_note(const std::optional<Note>& previous, const WebReply& reply) {
  Note note = previous.value_or(Note{});
  const std::string code = reply_code(reply);
  note.status = code == "signed_out" || code == "no_access" || code == "offline" || code == "clock"
                    ? code
                    : "error";
  note.error = reply_error(reply);
  return note;
}

}  // namespace

json note_value(const Note& note) {
  return base::json::to_value(note);
}

std::optional<Note> stored_sync_note(Office& office, std::string_view show) {
  SyncState& state = sync_state(office);
  std::lock_guard<std::mutex> hold(state.notes_mutex.native());
  if (state.notes_mutex.broken()) throw base::Failure("busy");
  auto found = state.notes.find(show);
  if (found == state.notes.end()) return std::nullopt;
  return found->second;
}

void remove_sync_note(Office& office, std::string_view show) {
  SyncState& state = sync_state(office);
  std::lock_guard<std::mutex> hold(state.notes_mutex.native());
  if (state.notes_mutex.broken()) throw base::Failure("busy");
  if (auto found = state.notes.find(show); found != state.notes.end()) state.notes.erase(found);
}

void clear_sync_notes(Office& office) {
  SyncState& state = sync_state(office);
  std::lock_guard<std::mutex> hold(state.notes_mutex.native());
  if (state.notes_mutex.broken()) throw base::Failure("busy");
  state.notes.clear();
}

Note sync_show(Office& office, std::string_view show) {
  std::optional<std::string> remote = show_remote_link(office, show);
  if (!remote) {
    Note local;
    local.status = "local";
    return local;
  }
  SyncState& state = sync_state(office);
  {
    std::lock_guard<std::mutex> hold(state.syncing_mutex.native());
    if (state.syncing_mutex.broken()) throw base::Failure("busy");
    if (!state.syncing.emplace(show).second) {
      std::lock_guard<std::mutex> notes(state.notes_mutex.native());
      if (state.notes_mutex.broken()) throw base::Failure("busy");
      auto found = state.notes.find(show);
      return found == state.notes.end() ? Note{} : found->second;
    }
  }
  Syncing guard(state, std::string(show));
  const std::optional<Note> previous = stored_sync_note(office, show);
  Note note;
  if (const std::optional<WebReply> failure = sync_show_ops(office, show, *remote, note)) {
    Note failed = failed_note(previous, *failure);
    // Pages stored before the failure tell what they left unapplied.
    if (!note.lost.empty() || !note.renumbered.empty()) {
      failed.lost = std::move(note.lost);
      failed.renumbered = std::move(note.renumbered);
    }
    note = std::move(failed);
  }
  note.not_applied = views::not_applied_text(note.lost.size());
  {
    std::lock_guard<std::mutex> hold(state.notes_mutex.native());
    if (state.notes_mutex.broken()) throw base::Failure("busy");
    state.notes.insert_or_assign(std::string(show), note);
  }
  return note;
}

json show_sync_status(Office& office, std::string_view show) {
  const std::optional<std::string> remote = show_remote_link(office, show);
  std::int64_t pending = 0;
  std::optional<std::string> first_author;
  bool has_event = false;
  with_open_show(office, show, [&](show::ShowStore& store) {
    pending = show::store_count_unsynced(store);
    first_author = show::store_first_author(store);
    has_event = store.state.event.has_value();
  });
  const std::optional<Note> note = stored_sync_note(office, show);
  const bool rehearsal = first_author == kRehearsalAuthor;
  const bool training = first_author && first_author->starts_with(kTrainingAuthorPrefix);
  const std::string server = server_base_url(office);
  const bool signed_in = signed_in_account(office).has_value();
  return {{"needs_key", has_event && !rehearsal},
          {"note", note ? note_value(*note) : json()},
          {"pending", remote ? pending : 0},
          {"remote", remote ? json(*remote) : json()},
          {"server", server},
          {"signed_in", signed_in},
          {"training", training}};
}

json sync_all_shows(Office& office) {
  LinkedShows links = linked_shows(office);
  json answer = json::object();
  for (const auto& [remote, name] : links.by_remote) {
    answer[name] = note_value(sync_show(office, name));
  }
  // A show file that can't be read is reported under its name, not skipped
  // in silence and not fatal for the others.
  for (const auto& [name, error] : links.unreadable) {
    Note note;
    note.status = "error";
    note.error = error;
    answer[name] = note_value(note);
  }
  if (signed_in_account(office)) {
    try {
      refresh_registry(office, false);
    } catch (const base::Failure&) {
      // Refreshed again after the next `sync_all`.
    }
  }
  return answer;
}

}  // namespace corvano::office
