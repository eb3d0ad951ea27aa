/*
 * Opens a ZIP archive over bytes in memory and unpacks single parts on request, as raw bytes or as
 * parsed XML. The caller sets format after open, since the error messages start with it. read_xml
 * goes through read and so shares its size limits, and xml_text gathers a node's text through
 * add_cell_text, which holds the limit for one cell.
 */
#include "zip_parts.hpp"

#include <zip.h>

#include "corvano/base/failure.hpp"
#include "corvano/timing/spreadsheet.hpp"

namespace corvano::timing {

std::optional<ZipParts> ZipParts::open(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to take over the buffer. It reads from the caller's bytes later on, so
  // they must outlive the ZipParts.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    return std::nullopt;
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (archive == nullptr) {
    // A successful open hands the source to the archive; only after a failed one must it be freed
    // here.
    zip_source_free(source);
    return std::nullopt;
  }
  if (zip_get_num_entries(archive, 0) > static_cast<zip_int64_t>(kMaxZipEntries)) {
    zip_discard(archive);
    throw base::Failure("the workbook holds too many parts");
  }
  return ZipParts(archive);
}

ZipParts::ZipParts(ZipParts&& other) noexcept
    : format(std::move(other.format)), archive_(other.archive_), unpacked_(other.unpacked_) {
  // Leaves one owner, so the archive is not discarded twice.
  other.archive_ = nullptr;
}

ZipParts& ZipParts::operator=(ZipParts&& other) noexcept {
  // After the swap the other object holds the old archive and discards it in its destructor.
  std::swap(archive_, other.archive_);
  std::swap(format, other.format);
  std::swap(unpacked_, other.unpacked_);
  return *this;
}

ZipParts::~ZipParts() {
  if (archive_ != nullptr) zip_discard(archive_);
}

bool ZipParts::has(const std::string& name) const {
  return zip_name_locate(archive_, name.c_str(), 0) >= 0;
}

std::string ZipParts::read(const std::string& name) const {
  zip_file_t* file = zip_fopen(archive_, name.c_str(), 0);
  if (file == nullptr) base::fail("{}: the part {} is missing or damaged", format, name);
  std::string bytes;
  char buffer[65536];
  while (true) {
    const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
    if (n < 0) {
      zip_fclose(file);
      base::fail("{}: the part {} is damaged", format, name);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // Counts over all reads of this archive, so a part read twice counts twice. Both limits are
    // checked after each block of at most 64 KiB, on bytes really unpacked, not on a size the
    // archive states.
    unpacked_ += static_cast<std::size_t>(n);
    if (bytes.size() > kMaxSpreadsheetBytes || unpacked_ > 4 * kMaxSpreadsheetBytes) {
      zip_fclose(file);
      base::fail("{}: the part {} is too large", format, name);
    }
  }
  zip_fclose(file);
  return bytes;
}

pugi::xml_document ZipParts::read_xml(const std::string& name) const {
  const std::string bytes = read(name);
  // Start tags: "<" before a name (not "</", "<?" or "<!").
  std::size_t elements = 0;
  for (std::size_t at = bytes.find('<'); at != std::string::npos; at = bytes.find('<', at + 1)) {
    // A "<" at the very end counts as no start tag. "<a><b/></a>" counts 2.
    const char next = at + 1 < bytes.size() ? bytes[at + 1] : '/';
    if (next != '/' && next != '?' && next != '!' && ++elements > kMaxXmlElements) {
      base::fail("{}: the part {} is too large", format, name);
    }
  }
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_doctype);
  if (!parsed) base::fail("{}: {}: {}", format, name, parsed.description());
  for (const pugi::xml_node& node : document.children()) {
    if (node.type() == pugi::node_doctype) {
      base::fail("{}: {}: a document type declaration is not accepted", format, name);
    }
  }
  return document;
}

std::string xml_text(const pugi::xml_node& node, const std::string& format) {
  std::string text;
  walk_descendants(node, [&](const pugi::xml_node& child) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      add_cell_text(text, child.value(), format);
    }
    // Goes into elements only, so "<p>1<b>2</b></p>" gives "12".
    return child.type() == pugi::node_element;
  });
  return text;
}

void add_cell_text(std::string& text, std::string_view more, const std::string& format) {
  // Compares with the room left, so no sum can overflow: with 1,048,570 bytes held, 6 more fit and
  // 7 are refused.
  if (more.size() > kMaxCellTextBytes - std::min(text.size(), kMaxCellTextBytes)) {
    base::fail("{}: a cell's text is longer than {} MiB", format, kMaxCellTextBytes >> 20);
  }
  text += more;
}

}  // namespace corvano::timing
