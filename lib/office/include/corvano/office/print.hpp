#pragma once
// The print command's first half: the print data of a "print" command's
// arguments, built from the show under its lock as the command builds it
// (its kind, the kind's arguments, the language and the printed stamp of
// the office's clock). The command then typesets and writes it.

#include <nlohmann/json.hpp>

#include "corvano/office/office.hpp"
#include "corvano/typeset/print_kinds.hpp"

namespace corvano::office {

typeset::PrintDocument print_document(Office& office, const nlohmann::json& args);

}  // namespace corvano::office
