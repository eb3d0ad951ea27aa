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
// The most elements an XML part may hold. Its parsed tree takes about 100
// bytes an element, so a dense 64 MiB sheet (millions of cells, most of which
// the read could never keep) is refused before it is parsed instead of taking
// a gigabyte; a sheet of half a million cells still reads.
inline constexpr std::size_t kMaxXmlElements = std::size_t{1} << 20;
// The longest text of one cell (Excel's own limit is 32,767 characters).
inline constexpr std::size_t kMaxCellTextBytes = 1u << 20;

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
  // The part read as XML; "<format>: the part <name> is too large" past
  // kMaxXmlElements.
  pugi::xml_document read_xml(const std::string& name) const;

  // The format's name in messages ("xlsx", "ods", ...).
  std::string format;

 private:
  explicit ZipParts(zip* archive) : archive_(archive) {}
  zip* archive_ = nullptr;
  mutable std::size_t unpacked_ = 0;
};

// Visits the descendants of `root` in document order, without recursion:
// `visit(node)` answers whether to go into the node's children. A file can
// nest its elements as deep as it likes; the walk's memory stays constant.
template <class Visit>
void walk_descendants(const pugi::xml_node& root, Visit&& visit) {
  pugi::xml_node node = root.first_child();
  while (node) {
    if (visit(node) && node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != root && !node.next_sibling()) node = node.parent();
    if (node == root) return;
    node = node.next_sibling();
  }
}

// The element's own text and that of its descendants. Throws "<format>: a
// cell's text is longer than 1 MiB" past that.
std::string xml_text(const pugi::xml_node& node, const std::string& format);
// Appends to a cell's text; throws as `xml_text` does when it grows too long.
void add_cell_text(std::string& text, std::string_view more, const std::string& format);

}  // namespace corvano::timing
