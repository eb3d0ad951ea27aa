// ods (OpenDocument spreadsheet) tables: the tables of content.xml, their
// rows and cells with their repetitions, each cell by its value type.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "corvano/base/failure.hpp"
#include "readers.hpp"

namespace corvano::timing {

namespace {

// Turns an OpenDocument spreadsheet into sparse cell maps in two steps. open() checks the ZIP and
// its media type, parses content.xml and keeps a handle to each table; read_sheet() later walks
// one of those tables. The handles point into the document parsed by the same reader, so they are
// good only while it lives. Repetition counts are expanded into single cells, within the sheet
// limits below and against one budget that all sheets of the reader share.
constexpr std::uint64_t kMaxRows = 1'048'576;
constexpr std::uint64_t kMaxColumns = 16'384;

// An absent count, a zero and text that is no number all mean once. The row limit also caps column
// counts, so 5000000 becomes 1048576 for either.
std::uint64_t repeated(const pugi::xml_node& node, const char* attribute) {
  const pugi::xml_attribute count = node.attribute(attribute);
  if (!count) return 1;
  // Past the largest sheet a repetition only moves beyond it.
  const unsigned long long value = std::strtoull(count.value(), nullptr, 10);
  return value == 0 ? 1 : std::min<std::uint64_t>(value, kMaxRows);
}

// The text of a cell's paragraph, with the spaces, tabs and line breaks it
// marks; spans nest as deep as they like (the walk keeps no stack).
void paragraph_text(const pugi::xml_node& paragraph, std::string& text) {
  // The callback's result steers the walk: true goes down into the child, false passes over
  // everything below it.
  walk_descendants(paragraph, [&](const pugi::xml_node& child) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      add_cell_text(text, child.value(), "ods");
      return false;
    }
    if (child.type() != pugi::node_element) return false;
    const std::string_view name = child.name();
    if (name == "text:s") {
      // One element stands for a whole run of spaces. The cap keeps a huge count from building a
      // huge string: a count of 5 gives 5 spaces, 2000000 gives 1000.
      add_cell_text(text, std::string(std::min<std::uint64_t>(repeated(child, "text:c"), 1000), ' '),
                    "ods");
    } else if (name == "text:tab") {
      add_cell_text(text, "\t", "ods");
    } else if (name == "text:line-break") {
      add_cell_text(text, "\n", "ods");
    } else {
      // Spans, links and other wrappers are entered for the text inside them; a note attached to
      // the cell is not part of its value.
      return name != "office:annotation";
    }
    return false;
  });
}

// Typed values come from the attributes, not from the paragraphs that show them formatted. A cell
// without a type stays Empty, and read_row() then stores nothing for it.
SpreadsheetCell read_cell(const pugi::xml_node& cell_node) {
  SpreadsheetCell cell;
  const std::string type = cell_node.attribute("office:value-type").value();
  if (type.empty()) return cell;
  if (type == "float" || type == "percentage" || type == "currency") {
    cell.kind = SpreadsheetCell::Kind::Real;
    cell.real = std::strtod(cell_node.attribute("office:value").value(), nullptr);
  } else if (type == "boolean") {
    cell.kind = SpreadsheetCell::Kind::Boolean;
    cell.boolean = std::string_view(cell_node.attribute("office:boolean-value").value()) == "true";
  } else if (type == "date") {
    cell.kind = SpreadsheetCell::Kind::IsoText;
    cell.text = cell_node.attribute("office:date-value").value();
  } else if (type == "time") {
    cell.kind = SpreadsheetCell::Kind::IsoText;
    cell.text = cell_node.attribute("office:time-value").value();
  } else {
    // Every type not named above is text. The attribute wins over the paragraphs whenever it is
    // present, even when it is empty.
    cell.kind = SpreadsheetCell::Kind::Text;
    if (const pugi::xml_attribute value = cell_node.attribute("office:string-value")) {
      cell.text = value.value();
    } else {
      // A flag rather than a test for empty text, so that an empty first paragraph still gives its
      // line break.
      bool first = true;
      for (const pugi::xml_node& p : cell_node.children("text:p")) {
        if (!first) add_cell_text(cell.text, "\n", "ods");
        first = false;
        paragraph_text(p, cell.text);
      }
    }
  }
  return cell;
}

class OdsReader : public SpreadsheetReader {
 public:
  explicit OdsReader(std::string bytes) : bytes_(std::move(bytes)) {}

  bool open() {
    auto parts = ZipParts::open(bytes_);
    if (!parts || !parts->has("content.xml")) return false;
    parts_.emplace(std::move(*parts));
    parts_->format = "ods";
    // The entry is optional, but if present it must match: other OpenDocument kinds have a
    // content.xml too.
    if (parts_->has("mimetype") &&
        parts_->read("mimetype") != "application/vnd.oasis.opendocument.spreadsheet") {
      return false;
    }
    content_ = parts_->read_xml("content.xml");
    // A missing element gives a null node, whose children are none, so the chain needs no checks
    // and the workbook just has no sheets.
    const pugi::xml_node spreadsheet =
        content_.child("office:document-content").child("office:body").child("office:spreadsheet");
    for (const pugi::xml_node& table : spreadsheet.children("table:table"))
      tables_.push_back(table);
    return true;
  }

  std::vector<std::string> sheet_names() const override {
    std::vector<std::string> names;
    for (const auto& table : tables_) names.push_back(table.attribute("table:name").value());
    return names;
  }

  SheetCells read_sheet(std::size_t index) const override {
    SheetCells cells;
    std::uint64_t row = 0;
    // Rows may stand in groups (table:table-row-group, header rows), nested
    // at any depth; they are walked in document order.
    walk_descendants(tables_.at(index), [&](const pugi::xml_node& node) {
      const std::string_view name = node.name();
      if (name == "table:table-row") {
        // read_row() advances the row number itself. Returning false keeps the walk out of the
        // cells, so rows of a table nested in one are not taken for rows of this sheet.
        read_row(node, row, cells);
        return false;
      }
      return name == "table:table-header-rows" || name == "table:table-rows" ||
             name == "table:table-row-group";
    });
    return cells;
  }

 private:
  // Decodes the row once, then copies it to each repetition. With row at 4, a row count of 3 and a
  // cell at column 1 repeated twice, columns 1 and 2 are filled in rows 4, 5 and 6, and row ends
  // at 7.
  void read_row(const pugi::xml_node& row_node, std::uint64_t& row, SheetCells& cells) const {
    const std::uint64_t rows = repeated(row_node, "table:number-rows-repeated");
    std::vector<std::pair<std::uint64_t, SpreadsheetCell>> found;
    std::uint64_t column = 0;
    for (const pugi::xml_node& cell_node : row_node.children()) {
      const std::string_view name = cell_node.name();
      // Cells hidden under a merged one still take up columns; without them everything to their
      // right would shift left.
      if (name != "table:table-cell" && name != "table:covered-table-cell") continue;
      const std::uint64_t columns = repeated(cell_node, "table:number-columns-repeated");
      SpreadsheetCell cell = read_cell(cell_node);
      if (cell.kind != SpreadsheetCell::Kind::Empty) {
        for (std::uint64_t k = 0; k < columns && column + k < kMaxColumns; ++k) {
          budget_.charge(cell.text.size());
          found.emplace_back(column + k, cell);
        }
      }
      // Empty cells only move the position, so padding out to the sheet's edge costs no budget.
      column += columns;
    }
    if (!found.empty()) {
      for (std::uint64_t k = 0; k < rows && row + k < kMaxRows; ++k) {
        auto& target = cells[static_cast<std::uint32_t>(row + k)];
        for (const auto& [c, cell] : found) {
          // The first row's cells were charged when they were found; only the further copies are
          // charged here.
          if (k > 0) budget_.charge(cell.text.size());
          target[static_cast<std::uint32_t>(c)] = cell;
        }
      }
    }
    row += rows;
  }

  std::string bytes_;
  std::optional<ZipParts> parts_;
  pugi::xml_document content_;
  std::vector<pugi::xml_node> tables_;
  // Mutable because read_sheet() is const yet spends from it. It is not reset between sheets, so
  // reading a sheet twice charges it twice.
  mutable CellBudget budget_{"ods"};
};

}  // namespace

std::unique_ptr<SpreadsheetReader> open_ods(std::string_view bytes) {
  auto reader = std::make_unique<OdsReader>(std::string(bytes));
  if (!reader->open()) return nullptr;
  return reader;
}

}  // namespace corvano::timing
