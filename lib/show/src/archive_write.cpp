// Writing a show archive, and the JSON form of its manifest.

#include <algorithm>
#include <ctime>
#include <variant>

#include "archive_zip.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/show/archive.hpp"
#include "corvano/show/oplog.hpp"

CORVANO_JSON_DEFINE(corvano::show::EventSummary) {
  using namespace corvano::base::json;
  using E = corvano::show::EventSummary;
  // Built on the first call and shared by later ones. The quoted keys are part of the archive
  // format, and renaming one changes what files carry.
  static const Record<E> form("struct EventSummary", {
                                                         field("id", &E::id),
                                                         field("number", &E::number),
                                                         field("title", &E::title),
                                                         field("place", &E::place),
                                                         field("from", &E::from),
                                                         field("to", &E::to),
                                                     });
  return form;
}

CORVANO_JSON_DEFINE(corvano::show::Manifest) {
  using namespace corvano::base::json;
  using M = corvano::show::Manifest;
  // "event" may be null or missing; every other key is required.
  static const Record<M> form("struct Manifest", {
                                                     field("format", &M::format),
                                                     field("version", &M::version),
                                                     field("app_version", &M::app_version),
                                                     field("exported_at", &M::exported_at),
                                                     field("event", &M::event),
                                                     field("operations", &M::operations),
                                                     field("private_data", &M::private_data),
                                                 });
  // The same form serves both directions: write_show_archive prints the manifest through it and
  // the import parses it back, so a change here affects both.
  return form;
}

namespace corvano::show {

namespace {

// Contact data: what the federation delivered and what the office typed in.
bool is_private(const Change& change) {
  // A new kind of change that carries contact data must be listed here, or an export without
  // private data would still include it. The import's own check looks for PrivateDataDelivered
  // alone, so it would not notice an AddressSet left in.
  return std::holds_alternative<PrivateDataDelivered>(change) ||
         std::holds_alternative<AddressSet>(change);
}

std::optional<EventSummary> event_summary(const std::vector<Operation>& operations) {
  // The replay serves only the summary; its conflicts are dropped.
  const ShowState state = rebuild_show_state(operations);
  // A log that sets no event still exports; its manifest then has no event.
  if (!state.event) return std::nullopt;
  const Event& event = *state.event;
  return EventSummary{event.id, event.number, event.title, event.place, event.from, event.to};
}

}  // namespace

std::vector<const Operation*> collect_exported_operations(const std::vector<Operation>& operations,
                                                          bool leave_out_private) {
  // The pointers refer into the caller's vector, which must outlive the result and not be resized
  // meanwhile.
  std::vector<const Operation*> selected;
  selected.reserve(operations.size());
  for (const Operation& operation : operations) {
    if (leave_out_private && is_private(operation.change)) continue;
    selected.push_back(&operation);
  }
  return selected;
}

std::string write_show_archive(const std::vector<Operation>& operations, bool leave_out_private,
                               std::string_view app_version, std::string_view exported_at) {
  std::vector<const Operation*> selected =
      collect_exported_operations(operations, leave_out_private);
  // Sorts pointers, so the caller's log stays as it is; operations with equal stamps keep their
  // order.
  std::stable_sort(selected.begin(), selected.end(),
                   [](const Operation* a, const Operation* b) { return a->stamp < b->stamp; });

  Manifest manifest;
  manifest.format = kArchiveFormat;
  manifest.version = kArchiveFormatVersion;
  manifest.app_version = app_version;
  manifest.exported_at = exported_at;
  // Taken from the full log, not the selection, so leaving out private data cannot alter the
  // summary.
  manifest.event = event_summary(operations);
  // Must count the selection: the import refuses a file whose operations differ from this number.
  // With 10 operations of which 2 are left out, it is 8.
  manifest.operations = selected.size();
  manifest.private_data = !leave_out_private;

  std::string lines;
  for (const Operation* operation : selected) {
    // One operation per line, as the import splits at line feeds; the empty piece after the last
    // one is skipped there as blank.
    lines += operation_to_text(*operation);
    lines += '\n';
  }
  const std::string manifest_text = base::json::to_indented_text(manifest);
  return detail::write_zip({{kManifestEntry, manifest_text}, {kOperationsEntry, lines}});
}

std::string export_time_text(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // tm counts years from 1900 and months from 0, so the epoch (70, 0, 1) gives
  // 1970-01-01T00:00:00Z.
  return base::fill("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                    utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

}  // namespace corvano::show
