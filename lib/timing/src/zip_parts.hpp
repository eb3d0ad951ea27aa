#pragma once
// The parts of a ZIP file held in memory, read with libzip under bounds:
// at most kMaxZipEntries parts, each unpacked to at most
// kMaxSpreadsheetBytes, all together at most four times that; XML parts
// with a document type declaration (the road to entity expansion) refused.

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

struct zip;

namespace corvano::timing {

inline constexpr std::size_t kMaxZipEntries = 10000;

class ZipParts {
 public:
  // None when the bytes are not a ZIP file.
  static std::optional<ZipParts> open(std::string_view bytes);
  ZipParts(ZipParts&&) noexcept;
  ZipParts& operator=(ZipParts&&) noexcept;
  ~ZipParts();

  bool has(const std::string& name) const;
  // The part's bytes; throws "<format>: ..." when it is missing, too large
  // or damaged.
  std::string read(const std::string& name) const;
  // The part read as XML.
  pugi::xml_document read_xml(const std::string& name) const;

  // The format's name in messages ("xlsx", "ods", ...).
  std::string format;

 private:
  explicit ZipParts(zip* archive) : archive_(archive) {}
  zip* archive_ = nullptr;
  mutable std::size_t unpacked_ = 0;
};

// The element's own text and that of its descendants.
std::string xml_text(const pugi::xml_node& node);

}  // namespace corvano::timing
