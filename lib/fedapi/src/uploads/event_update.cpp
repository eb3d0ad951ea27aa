// The event update and the withdrawal of start lists. The update tells the
// federation, per published class, its entry, waiting-list and organiser
// place counts and what the waiting list costs; per finalised class, which
// officials served in it; and who takes part in the event as a whole.

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

#include "corvano/base/utf8.hpp"
#include "corvano/fedapi/uploads.hpp"

namespace corvano::fedapi {

namespace {

using nlohmann::json;

// A published class's number read as a signed integer ("+" or "-" and
// digits, blanks around it ignored); any other text sorts last.
std::int64_t number_order(const std::string& number) {
  std::string_view text = base::trim_white_space(number);
  // std::from_chars takes a leading "-" but no "+", so the plus is cut off by hand. That would
  // turn "+-5" into a valid "-5", which is why the next test sends a plus followed by a minus to
  // the end of the order.
  const bool plus = text.starts_with('+');
  if (plus) text.remove_prefix(1);
  std::int64_t value = 0;
  if (text.empty() || (plus && text.starts_with('-')))
    return std::numeric_limits<std::int64_t>::max();
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12a" parses as 12 but stops at the "a", so it sorts last, as
  // does a number too large for 64 bits.
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return value;
}

}  // namespace

// The counts overlap: an entry on the waiting list is also in anzahl_nennungen, and can hold an
// organiser place as well. Three entries, one of them waiting with a paid fee of 40, give 3
// entries, 1 waiting and a cost of 40. Each call walks all entries of the show.
json fed_event_published_item(const show::ShowState& state, const show::PublishedClass& published) {
  std::uint64_t entries = 0;
  std::uint64_t organiser_places = 0;
  std::uint64_t waiting = 0;
  base::Decimal waiting_fees;
  for (const auto& [id, entry] : state.entries) {
    if (entry.published != published.id) continue;
    ++entries;
    if (entry.organiser_place) ++organiser_places;
    if (!entry.waiting_list) continue;
    ++waiting;
    // Only waiting entries get this far, so fees paid by the others stay out of the sum; a waiting
    // entry without a paid fee is counted but adds nothing.
    if (entry.fee_paid) waiting_fees += *entry.fee_paid;
  }
  return {{"id", published.id},
          {"anzahl_nennungen", entries},
          {"anzahl_veranstalter_plaetze", organiser_places},
          {"anzahl_warteliste", waiting},
          {"kosten_warteliste", fed_decimal_value(waiting_fees)}};
}

json fed_event_class_item(const show::Class& cls, json officials) {
  // The id goes out as text here, while fed_event_published_item sends it as it is stored.
  return {{"ausschreibung_pruefung_id", std::to_string(cls.published)},
          {"nummer", cls.number},
          {"offizielle", std::move(officials)}};
}

json fed_build_event_update(const show::ShowState& state, const FedCallContext& context) {
  std::vector<const show::PublishedClass*> published;
  for (const auto& [id, item] : state.published_classes) published.push_back(&item);
  // Numbers that are not integers all share the largest order value, and "7" and "+7" are equal
  // too; the id decides between such classes, so the order is the same on each send.
  std::ranges::stable_sort(published,
                           [](const show::PublishedClass* a, const show::PublishedClass* b) {
                             const std::int64_t na = number_order(a->number);
                             const std::int64_t nb = number_order(b->number);
                             if (na != nb) return na < nb;
                             return a->id < b->id;
                           });
  json published_items = json::array();
  for (const show::PublishedClass* item : published) {
    published_items.push_back(fed_event_published_item(state, *item));
  }

  std::vector<const show::Class*> finals;
  for (const auto& [id, cls] : state.classes) {
    if (cls.status == show::ClassStatus::Final) finals.push_back(&cls);
  }
  // Classes of one published class stay together, ordered by position; one without a position
  // comes after those that have one. The last key compares numbers as text, so "10" comes before
  // "2".
  std::ranges::stable_sort(finals, [](const show::Class* a, const show::Class* b) {
    if (a->published != b->published) return a->published < b->published;
    const std::uint32_t pa = a->position.value_or(std::numeric_limits<std::uint32_t>::max());
    const std::uint32_t pb = b->position.value_or(std::numeric_limits<std::uint32_t>::max());
    if (pa != pb) return pa < pb;
    return a->number < b->number;
  });
  json class_items = json::array();
  for (const show::Class* cls : finals) {
    json officials = fed_class_officials(state, cls->id);
    // A final class with no officials gets no item at all, rather than one with an empty list.
    if (officials.empty()) continue;
    class_items.push_back(fed_event_class_item(*cls, std::move(officials)));
  }

  json body = fed_credentials_object(context);
  body["ausschreibung_pruefungen"] = std::move(published_items);
  body["pruefungen"] = std::move(class_items);
  body["veranstaltungsbeteiligungen"] = fed_event_participations(state);
  body["delete_veranstaltungsbeteiligungen"] = json::array();
  return body;
}

FedQueryCall fed_build_startlists_delete(std::uint64_t published, const FedCallContext& context) {
  // This call has no body: the published id ends the path, and the two keys travel as query values
  // instead of through fed_credentials_object.
  return {std::string(kDeleteStartlistenPath) + std::to_string(published),
          {{"access_key", context.access_key}, {"veltra_key", context.veltra_key}}};
}

}  // namespace corvano::fedapi
