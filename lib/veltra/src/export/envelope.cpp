// The envelope of a written Veltra file and its default name.

#include <string>
#include <string_view>

#include "corvano/base/json_value.hpp"
#include "corvano/veltra/export_writer.hpp"

namespace corvano::veltra {

namespace {

bool kept_as_is(unsigned char byte) {
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
    return true;
  return std::string_view("!'()*-._~").find(static_cast<char>(byte)) != std::string_view::npos;
}

}  // namespace

std::string percent_escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 2);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (kept_as_is(byte)) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
  return out;
}

std::string write_veltra_export(const nlohmann::json& tables) {
  std::string text = "Veltra: ";
  text += kWrittenVeltraVersion;
  text += '\n';
  text += percent_escape(base::json::json_value_to_text(tables));
  return text;
}

std::string veltra_export_file_name(const show::ShowState& state, std::string_view date) {
  std::string day;
  for (const char c : date)
    if (c != '-') day.push_back(c);
  const std::string stem = state.event ? state.event->number : std::string("show");
  return stem + "_export_" + day + ".txt";
}

}  // namespace corvano::veltra
