#pragma once
// The start-list print: the data of template 0 for one or more classes, in
// the full variant (with or without pedigrees), the short ("lite") variant
// and the judges' variant, with each class's head facts, counts, columns and
// lines.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/state.hpp"
#include "corvano/typeset/print_document.hpp"
#include "corvano/typeset/print_head.hpp"
#include "corvano/views/start_list_view.hpp"

namespace corvano::typeset {

enum class StartListKind : std::uint8_t { Full, Lite, Judges };

struct StartListVariant {
  StartListKind kind = StartListKind::Full;
  bool pedigree = false;  // changes only the horse lines
};

// What every line of one class is printed with.
struct StartLineContext {
  explicit StartLineContext(const show::ShowState& show, Language print_language)
      : state(show), language(print_language) {}
  const show::ShowState& state;
  Language language;
  bool pedigree = false;
  // A dressage ("CD") class without a programme of its own: the riders'
  // programmes join the horse lines.
  bool dressage_without_programme = false;
  // The phase kind of a phase of a driving class.
  std::optional<show::PhaseKind> driving_phase;
  // The marathon only: minutes from phase A's start to phase B's.
  std::optional<std::uint32_t> b_offset_minutes;
};

// One print line: {"kind": "heading"|"note", "text"} or the starter object.
nlohmann::json print_start_lines(const StartLineContext& context, const views::StartLine& line);

// Minutes from phase A's start to phase B's of a marathon class: A's
// maximum time (else 1.2 × its allowed time) plus the transfer, rounded up
// to whole minutes; 0 when that does not fit 32 unsigned bits.
std::uint32_t marathon_b_offset_minutes(const show::Class& cls);

// The print of the classes in the order of the ids. Throws "unknown class
// {}" for an id naming no class, or the start-list view's failure.
PrintDocument build_start_list_print(const show::ShowState& state,
                                     const std::vector<std::string>& class_ids, Language language,
                                     std::string_view printed, StartListVariant variant);

}  // namespace corvano::typeset
