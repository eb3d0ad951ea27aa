// xlsx (Office Open XML) sheets: the workbook's sheet list, the shared
// strings and each sheet's cells, read from the XML parts of the ZIP file.

#include <cstdlib>
#include <map>
#include <vector>

#include "corvano/base/failure.hpp"
#include "readers.hpp"

namespace corvano::timing {

// Turns an xlsx workbook into sparse cell maps. open() loads the relationship targets first, then
// the sheet list that is resolved through them, then the shared strings; read_sheet() later parses
// one sheet's part and looks its texts up among those strings. The path, budget and ZipWorkbook
// code ahead of the reader also serves the xlsb reader. Cell references become zero-based row and
// column pairs, so B3 gives row 2, column 1.
std::optional<std::pair<std::uint32_t, std::uint32_t>> cell_reference(std::string_view text) {
  std::size_t i = 0;
  std::uint64_t column = 0;
  while (i < text.size() && text[i] >= 'A' && text[i] <= 'Z') {
    // Letters count in base 26 with A as 1, not 0: AB is 1 * 26 + 2 = 28, so index 27. The limit,
    // which is column XFD, is tested at each letter, so a long run of letters cannot overflow.
    column = column * 26 + static_cast<std::uint64_t>(text[i] - 'A' + 1);
    if (column > 16384) return std::nullopt;
    ++i;
  }
  // Both parts are needed: letters alone or digits alone are no reference.
  if (i == 0 || i == text.size()) return std::nullopt;
  std::uint64_t row = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    row = row * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (row > 1'048'576) return std::nullopt;
  }
  // Rows count from 1; a zero would wrap around in the subtraction below.
  if (row == 0) return std::nullopt;
  return std::pair(static_cast<std::uint32_t>(row - 1), static_cast<std::uint32_t>(column - 1));
}

// A target with a leading slash starts at the package root, and ZIP entry names carry no such
// slash: /xl/a.xml becomes xl/a.xml. Others are appended to base, which must therefore end in a
// slash.
std::string part_path(std::string_view base, std::string_view target) {
  if (!target.empty() && target[0] == '/') return std::string(target.substr(1));
  return std::string(base) + std::string(target);
}

// Each cell costs a fixed amount besides its text, so that many small cells count too. As used_
// never passes the limit, the subtraction cannot wrap; a charge that does not fit throws and
// leaves used_ as it was.
void CellBudget::charge(std::size_t text_bytes) {
  const std::size_t cost = kCellCost + text_bytes;
  if (cost > kMaxReadBytes - used_) {
    base::fail("{}: the file holds more than {} MiB of cells", format_, kMaxReadBytes >> 20);
  }
  used_ += cost;
}

std::vector<std::string> ZipWorkbook::sheet_names() const {
  std::vector<std::string> names;
  for (const Sheet& sheet : sheets_) names.push_back(sheet.name);
  return names;
}

// Must succeed before anything else is read, because the other methods use parts_ without checking
// it. The fresh budget starts at zero and carries the format's name for its message.
bool ZipWorkbook::open_parts(const std::string& workbook_part, const std::string& format) {
  auto parts = ZipParts::open(bytes_);
  if (!parts || !parts->has(workbook_part)) return false;
  parts_.emplace(std::move(*parts));
  parts_->format = format;
  budget_ = CellBudget(format);
  return true;
}

std::map<std::string, std::string> ZipWorkbook::relationship_targets(
    const std::string& part) const {
  std::map<std::string, std::string> targets;
  // Without the part the map is empty, and open() then fails on the first sheet it tries to
  // resolve.
  if (!parts_->has(part)) return targets;
  const pugi::xml_document rels = parts_->read_xml(part);
  for (const pugi::xml_node& rel : rels.child("Relationships").children("Relationship")) {
    targets[rel.attribute("Id").value()] = part_path("xl/", rel.attribute("Target").value());
  }
  return targets;
}

namespace {

class XlsxReader : public ZipWorkbook {
 public:
  using ZipWorkbook::ZipWorkbook;

  bool open() {
    if (!open_parts("xl/workbook.xml", "xlsx")) return false;
    const auto targets = relationship_targets("xl/_rels/workbook.xml.rels");
    const pugi::xml_document workbook = parts_->read_xml("xl/workbook.xml");
    for (const pugi::xml_node& sheet :
         workbook.child("workbook").child("sheets").children("sheet")) {
      const std::string id = sheet.attribute("r:id").value();
      const auto target = targets.find(id);
      // The name in the message comes from the sheet list, as the id would tell a user little.
      if (target == targets.end())
        base::fail("xlsx: the sheet {} has no part", sheet.attribute("name").value());
      sheets_.push_back({sheet.attribute("name").value(), target->second});
    }
    if (parts_->has("xl/sharedStrings.xml")) {
      const pugi::xml_document strings = parts_->read_xml("xl/sharedStrings.xml");
      for (const pugi::xml_node& item : strings.child("sst").children("si")) {
        std::string text;
        // Plain text sits in one t element, formatted text in several r runs that are joined in
        // order. Text under other children, such as phonetic hints, is left out.
        if (const pugi::xml_node t = item.child("t")) text = xml_text(t, "xlsx");
        for (const pugi::xml_node& run : item.children("r"))
          add_cell_text(text, xml_text(run.child("t"), "xlsx"), "xlsx");
        budget_.charge(text.size());
        // Cells refer to these by position, so an item without text is stored as well.
        shared_.push_back(std::move(text));
      }
    }
    return true;
  }

  SheetCells read_sheet(std::size_t index) const override {
    const pugi::xml_document document = parts_->read_xml(sheets_.at(index).part);
    SheetCells cells;
    // Rows and cells may leave out their position, and then follow the one before: after a cell at
    // C5, one without a reference goes to column index 3.
    std::uint32_t next_row = 0;
    for (const pugi::xml_node& row :
         document.child("worksheet").child("sheetData").children("row")) {
      std::uint32_t row_index = next_row;
      if (const pugi::xml_attribute r = row.attribute("r")) {
        const long value = std::atol(r.value());
        // atol gives 0 for text that is no number, so the lower limit refuses that as well.
        if (value < 1 || value > 1'048'576) base::fail("xlsx: a row numbered {}", r.value());
        row_index = static_cast<std::uint32_t>(value - 1);
      }
      next_row = row_index + 1;
      std::uint32_t next_column = 0;
      for (const pugi::xml_node& c : row.children("c")) {
        std::uint32_t column = next_column;
        if (const pugi::xml_attribute r = c.attribute("r")) {
          const auto place = cell_reference(r.value());
          if (!place) base::fail("xlsx: a cell at {}", r.value());
          // Only the column is taken from the reference; the row element decides the row.
          column = place->second;
        }
        next_column = column + 1;
        SpreadsheetCell cell = read_cell(c);
        if (cell.kind == SpreadsheetCell::Kind::Empty) continue;
        budget_.charge(cell.text.size());
        cells[row_index][column] = std::move(cell);
      }
    }
    return cells;
  }

 private:
  SpreadsheetCell read_cell(const pugi::xml_node& c) const {
    SpreadsheetCell cell;
    const std::string type = c.attribute("t").value();
    const pugi::xml_node v = c.child("v");
    const std::string value = v ? xml_text(v, "xlsx") : std::string();
    // Handled before the test for v below, because inline text is held in an is element and the
    // cell may have no v at all.
    if (type == "inlineStr") {
      const pugi::xml_node is = c.child("is");
      if (!is) return cell;
      cell.kind = SpreadsheetCell::Kind::Text;
      if (const pugi::xml_node t = is.child("t")) cell.text = xml_text(t, "xlsx");
      for (const pugi::xml_node& run : is.children("r"))
        add_cell_text(cell.text, xml_text(run.child("t"), "xlsx"), "xlsx");
      return cell;
    }
    // A cell with only a style has no value and stays Empty, so read_sheet() passes over it.
    if (!v) return cell;
    if (type == "s") {
      const long index = std::atol(value.c_str());
      // The sign is tested first, since a negative index would turn into a huge one in the cast.
      if (index < 0 || static_cast<std::size_t>(index) >= shared_.size()) {
        base::fail("xlsx: a shared string {} that the workbook lacks", value);
      }
      cell.kind = SpreadsheetCell::Kind::Text;
      cell.text = shared_[static_cast<std::size_t>(index)];
    } else if (type == "str") {
      cell.kind = SpreadsheetCell::Kind::Text;
      cell.text = value;
    } else if (type == "b") {
      cell.kind = SpreadsheetCell::Kind::Boolean;
      cell.boolean = value == "1" || value == "true";
    } else if (type == "e") {
      cell.kind = SpreadsheetCell::Kind::Error;
      cell.text = value;
    } else if (type == "d") {
      cell.kind = SpreadsheetCell::Kind::IsoText;
      cell.text = value;
    } else {
      // Numbers are the default, with or without a type. The whole text must be used up: 1.5E3
      // gives 1500, while 12x or an empty value fails.
      char* end = nullptr;
      const double number = std::strtod(value.c_str(), &end);
      if (end == value.c_str() || *end != '\0') base::fail("xlsx: a number {}", value);
      cell.kind = SpreadsheetCell::Kind::Real;
      cell.real = number;
    }
    return cell;
  }
};

}  // namespace

// Null means the bytes are not an xlsx workbook; one that is recognised but broken throws instead.
std::unique_ptr<SpreadsheetReader> open_xlsx(std::string_view bytes) {
  auto reader = std::make_unique<XlsxReader>(std::string(bytes));
  if (!reader->open()) return nullptr;
  return reader;
}

}  // namespace corvano::timing
