/*
 * Gathers the texts of an entry into one compact block and applies edits to an entry.
 * EntryTexts::of first collects views of the single texts, from the entry itself or from local
 * buffers, and then copies them one after another into a single string with a table of offsets and
 * a bit for each text present. derive_entry_texts stores that block in the entry. apply_entry_edit
 * changes the fields but leaves the block as it was, so the texts follow an edit only once they
 * are derived again.
 */
#include "corvano/show/model_entry.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "corvano/base/utf8.hpp"

namespace corvano::show {

namespace {

using Item = EntryTexts::Item;

struct HorseMember {
  std::string_view name;
  Item item;
};
constexpr std::array<HorseMember, 9> kHorseMembers = {{
    {"pony_groessenkategorie", Item::Pony},
    {"hat_pony_startbewilligung", Item::PonyPermit},
    {"pferd_signalement", Item::Signalement},
    {"pferd_besitzer", Item::Owner},
    {"pferd_zuechter", Item::Breeder},
    {"vater_name", Item::Sire},
    {"mutter_name", Item::Dam},
    {"vater_der_mutter_name", Item::DamSire},
    {"pferdename", Item::HorseName},
}};

// The record's member as a text as it stands, or an unsigned integer in
// decimal (written into `digits`); none otherwise.
std::optional<std::string_view> text_or_count(const nlohmann::json& record, std::string_view member,
                                              char (&digits)[24]) {
  if (!record.is_object()) return std::nullopt;
  const auto found = record.find(member);
  if (found == record.end()) return std::nullopt;
  if (found->is_string()) return std::string_view(found->get_ref<const std::string&>());
  // is_number_integer also holds for unsigned values, so unsigned is tested first: a value above
  // the signed 64-bit maximum is then not put through the signed check. Negative numbers and
  // fractions give none.
  if (found->is_number_unsigned() ||
      (found->is_number_integer() && found->get<std::int64_t>() >= 0)) {
    const auto end = std::to_chars(digits, digits + sizeof digits, found->get<std::uint64_t>()).ptr;
    return std::string_view(digits, static_cast<std::size_t>(end - digits));
  }
  return std::nullopt;
}

}  // namespace

EntryTexts EntryTexts::of(const Entry& entry) {
  std::array<std::optional<std::string_view>, kItems> items;
  // Only the first horse of the entry supplies texts. Members that are missing or of another type
  // leave their item unset.
  if (!entry.horses_on_entry.empty() && entry.horses_on_entry.front().is_object()) {
    const nlohmann::json& horse = entry.horses_on_entry.front();
    for (const HorseMember& member : kHorseMembers) {
      const auto found = horse.find(member.name);
      if (found == horse.end()) continue;
      std::optional<std::string_view>& item = items[static_cast<std::size_t>(member.item)];
      if (member.item == Item::PonyPermit) {
        // The permit is a yes or no, so true becomes a check mark and false leaves the item unset,
        // just like a missing member.
        if (found->is_boolean() && found->get<bool>()) item = "\u2713";
      } else if (found->is_string()) {
        item = found->get_ref<const std::string&>();
      }
    }
  }
  // The items only view their text, so these buffers, and the strings further down, live at
  // function level until the texts are joined. 24 characters hold the at most 20 digits of a
  // 64-bit number.
  char turnout[24];
  char width[24];
  items[static_cast<std::size_t>(Item::Turnout)] =
      text_or_count(entry.record, "fahren_gespann", turnout);
  items[static_cast<std::size_t>(Item::Width)] = text_or_count(entry.record, "wagenbreite", width);
  const auto set = [&items](Item item, std::string_view text) {
    items[static_cast<std::size_t>(item)] = text;
  };
  // The blank is appended even if one part is empty; trimming the view then turns " Smith" into
  // "Smith".
  std::string name;
  std::string sort;
  if (entry.rider_on_entry) {
    const RiderOnEntry& rider = *entry.rider_on_entry;
    name.append(rider.first_name).append(" ").append(rider.last_name);
    sort.append(rider.last_name).append(" ").append(rider.first_name);
    set(Item::RiderName, base::trim_white_space(name));
    set(Item::RiderClub, rider.club);
    set(Item::RiderTown, rider.town);
    set(Item::RiderSort, sort);
  }
  if (entry.guest_horse) set(Item::GuestHorse, *entry.guest_horse);
  set(Item::Status, entry.fed_status);
  set(Item::Comment, entry.comment);
  // Each decimal as lists show it, without trailing zeros.
  std::array<std::string, 4> decimals;
  const std::array<std::pair<Item, const std::optional<Decimal>*>, 4> decimal_items = {{
      {Item::Fee, &entry.fee_paid},
      {Item::PointsPair, &entry.winning_points.pair},
      {Item::PointsHorse, &entry.winning_points.horse},
      {Item::PointsRider, &entry.winning_points.rider},
  }};
  for (std::size_t i = 0; i < decimal_items.size(); ++i) {
    const auto& [item, value] = decimal_items[i];
    // This tests the optional and not its number, so a fee of zero still becomes a text.
    if (!*value) continue;
    // The string has to be stored before it is set, as a view of the temporary would dangle. The
    // array never grows, so earlier views stay valid.
    decimals[i] = base::trim_trailing_zeros(**value).to_string();
    set(item, decimals[i]);
  }
  EntryTexts texts;
  std::size_t size = 0;
  for (const auto& item : items) size += item ? item->size() : 0;
  // Offsets of 32 bits ahead of texts too long for 16.
  constexpr std::size_t kWideHeader = (kItems + 1) * sizeof(std::uint32_t);
  // In the narrow form the last offset equals the total size, so 65535 still fits and 65536 needs
  // the wide form.
  texts.wide_ = size > std::numeric_limits<std::uint16_t>::max();
  std::array<std::uint32_t, kItems + 1> begins{};
  texts.text_.reserve(size + (texts.wide_ ? kWideHeader : 0));
  // Makes room for the table in front of the texts, so that the offsets recorded below already
  // count the header.
  if (texts.wide_) texts.text_.resize(kWideHeader);
  for (std::size_t i = 0; i < kItems; ++i) {
    // Recorded for unset items too, so item i always runs from begins[i] to begins[i + 1]. "AB",
    // unset, "C" gives 0, 2, 2, 3 in the narrow form with bits 0 and 2 set. The bit tells an empty
    // text from an unset one, as both have length zero.
    begins[i] = static_cast<std::uint32_t>(texts.text_.size());
    if (!items[i]) continue;
    texts.present_ |= 1u << i;
    texts.text_.append(*items[i]);
  }
  begins[kItems] = static_cast<std::uint32_t>(texts.text_.size());
  if (texts.wide_) {
    // Only now are the offsets complete. They are copied as bytes in the machine's own order, so a
    // reader has to fetch them the same way.
    std::memcpy(texts.text_.data(), begins.data(), kWideHeader);
  } else {
    for (std::size_t i = 0; i <= kItems; ++i) {
      texts.begins_[i] = static_cast<std::uint16_t>(begins[i]);
    }
  }
  texts.derived_ = true;
  return texts;
}

// The old texts are not read, so this can be repeated after every change to the entry.
void derive_entry_texts(Entry& entry) {
  entry.texts = EntryTexts::of(entry);
}

void apply_entry_edit(Entry& entry, const EntryEdit& edit) {
  if (edit.status) entry.status = *edit.status;
  if (edit.hors_concours) entry.hors_concours = *edit.hors_concours;
  if (edit.rider) {
    entry.rider = edit.rider->rider;
    entry.rider_on_entry = edit.rider->rider_on_entry;
    entry.rider_changed = edit.rider->changed;
  }
  if (edit.published) entry.published = *edit.published;
  if (edit.stage) {
    // An edit without a stage means no change, so 0 serves as the value that clears it.
    if (*edit.stage == 0) {
      entry.stage.reset();
    } else {
      entry.stage = *edit.stage;
    }
  }
  if (edit.comment) entry.comment = *edit.comment;
  // The horses are replaced before horse_phases is applied, so an edit with both puts the phases
  // on the new horses.
  if (edit.horse) {
    entry.horse = edit.horse->horse;
    entry.guest_horse = edit.horse->guest_horse;
    entry.horses_on_entry = edit.horse->horses_on_entry;
  }
  if (edit.horse_phases) {
    const auto& phases = *edit.horse_phases;
    // Phases are matched to horses by place. With three phases and two horses the third is
    // dropped; with one phase the second horse keeps what it had.
    const std::size_t n = std::min(phases.size(), entry.horses_on_entry.size());
    for (std::size_t i = 0; i < n; ++i) {
      nlohmann::json& horse = entry.horses_on_entry[i];
      // Assigning by key would turn a null into an object and throw on other JSON types, so
      // anything but an object is skipped.
      if (horse.is_object()) horse["einsaetze"] = phases[i];
    }
  }
}

}  // namespace corvano::show
