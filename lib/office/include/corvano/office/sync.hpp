#pragma once
// Keeping an online show in step between computers: one synchronisation of
// a show (push what this computer recorded, pull what the others sent,
// mirror the online show's "archived" and "role"), its outcome `Note` kept
// in memory per show, and the sync status the page shows. The protocol's
// rules are written once at the top of src/web/sync.cpp.
//
//   Note note = sync_show(office, "Bern 2026");   // never a web failure as error
//   nlohmann::json status = show_sync_status(office, "Bern 2026");

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/json_form.hpp"
#include "corvano/views/replay_notices.hpp"

namespace corvano::office {

class Office;

struct Note {
  std::string status;  // synced, clock, local, offline, signed_out, no_access, error; "" empty
  std::optional<std::uint64_t> last_ok;
  std::optional<std::string> error;
  std::optional<std::int64_t> clock_ahead;
  std::optional<std::string> role;
  std::optional<std::string> owner;
  std::int64_t requests = 0;
  std::uint64_t pushed = 0;
  std::uint64_t pulled = 0;
  // Each count of a class that the pulled operations set outside what a
  // class may have, or that the class's values now raise, with what the
  // show now counts (`show::held_count_notices`).
  std::vector<std::string> held;
  // What the pulled operations left unapplied, as an import says it, and
  // each loss and each number the merge gave anew, named
  // (`views::replay_notices`). A failed sync that stored pages before it
  // failed tells theirs; otherwise it keeps the previous note's.
  std::optional<std::string> not_applied;
  std::vector<views::LostNotice> lost;
  std::vector<views::RenumberedNotice> renumbered;
};

// The note as JSON: every field in declaration order, absent ones null.
nlohmann::json note_value(const Note& note);

// One synchronisation of a show; safe from several workers at once (an
// overlapping call answers the stored note at once). Throws only for the
// show's link lookup and "busy".
Note sync_show(Office& office, std::string_view show);

// {"needs_key", "note", "pending", "remote", "server", "signed_in",
// "training"}; reads only.
nlohmann::json show_sync_status(Office& office, std::string_view show);

// The last note of a show, none before its first sync; "busy" when the
// notes' lock is broken.
std::optional<Note> stored_sync_note(Office& office, std::string_view show);
void remove_sync_note(Office& office, std::string_view show);
void clear_sync_notes(Office& office);

// The answer of `sync_all`: every linked show synchronised, then the
// registry refreshed when signed in.
nlohmann::json sync_all_shows(Office& office);

}  // namespace corvano::office

CORVANO_JSON_TYPE(corvano::office::Note);
