// xlsb (the binary form of Office Open XML) sheets: the same ZIP layout as
// xlsx, but the workbook, the shared strings and the sheets are streams of
// binary records (a variable-length type and size, then the payload). Only
// the records that carry sheet names, strings and cell values are read;
// every other record is skipped by its size.

#include <cstring>
#include <map>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "readers.hpp"

namespace corvano::timing {

namespace {

// Record types.
constexpr std::uint32_t kRowHeader = 0;
// Types 1 to 11 are the cell records. read_sheet() selects them as a range with kCellBlank and
// kFormulaError as its ends, and read_cell() tells them apart.
constexpr std::uint32_t kCellBlank = 1;
constexpr std::uint32_t kCellRk = 2;
constexpr std::uint32_t kCellError = 3;
constexpr std::uint32_t kCellBool = 4;
constexpr std::uint32_t kCellReal = 5;
constexpr std::uint32_t kCellString = 6;
constexpr std::uint32_t kCellSharedString = 7;
constexpr std::uint32_t kFormulaString = 8;
constexpr std::uint32_t kFormulaNumber = 9;
constexpr std::uint32_t kFormulaBool = 10;
constexpr std::uint32_t kFormulaError = 11;
constexpr std::uint32_t kSharedStringItem = 19;
constexpr std::uint32_t kBundleSheet = 156;

[[noreturn]] void damaged() {
  throw base::Failure("xlsb: the workbook is damaged");
}

// The payload is a view into the stream given to Records, so that stream must outlive the record.
struct Record {
  std::uint32_t type = 0;
  std::string_view data;
};

class Records {
 public:
  explicit Records(std::string_view bytes) : bytes_(bytes) {}

  // Ends quietly only between two records; a stream that stops inside a record's type, size or
  // payload is damaged.
  bool next(Record& record) {
    if (pos_ >= bytes_.size()) return false;
    // Both numbers hold seven bits a byte. The type bytes 0x9C 0x01 give 28 + (1 << 7) = 156, a
    // kBundleSheet.
    record.type = varint(2);
    const std::uint32_t size = varint(4);
    // Compared with what is left rather than by adding to pos_, so a large size cannot overflow
    // the check.
    if (size > bytes_.size() - pos_) damaged();
    record.data = bytes_.substr(pos_, size);
    pos_ += size;
    return true;
  }

 private:
  // Reads the low seven bits first and goes on while the high bit is set, but stops after
  // max_bytes in any case. Four bytes give at most 28 bits, which fit the result.
  std::uint32_t varint(int max_bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < max_bytes; ++i) {
      if (pos_ >= bytes_.size()) damaged();
      const auto byte = static_cast<unsigned char>(bytes_[pos_++]);
      value |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
      if ((byte & 0x80) == 0) return value;
    }
    return value;
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Builds the number from its highest byte down, so the result does not depend on the machine's
// byte order: 2C 01 00 00 gives 300.
std::uint32_t u32_at(std::string_view data, std::size_t pos) {
  if (pos + 4 > data.size()) damaged();
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[pos + i]);
  return value;
}

double double_at(std::string_view data, std::size_t pos) {
  if (pos + 8 > data.size()) damaged();
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(data[pos + i]);
  double value = 0;
  // Copying the bits is the defined way to view an integer as a double; a pointer cast would break
  // the aliasing rules.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A wide string: a count of UTF-16 units, then the units (little-endian).
// `pos` moves past it. The count 0xFFFFFFFF marks an absent string.
std::string wide_string_at(std::string_view data, std::size_t& pos) {
  const std::uint32_t units = u32_at(data, pos);
  pos += 4;
  // Here pos has moved past the count alone, so the caller can go on with the next field.
  if (units == 0xFFFFFFFF) return {};
  // Halving the bytes left avoids doubling a count that may be huge. Past this check every unit
  // read below lies inside the data.
  if (units > (data.size() - pos) / 2) damaged();
  std::string text;
  for (std::uint32_t i = 0; i < units; ++i) {
    const std::size_t at = pos + 2 * i;
    char32_t unit = static_cast<unsigned char>(data[at]) |
                    (static_cast<char32_t>(static_cast<unsigned char>(data[at + 1])) << 8);
    // Characters beyond 0xFFFF come as two units, high half first. D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600, and the extra step of i skips the low half.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      const std::size_t next = at + 2;
      const char32_t low = static_cast<unsigned char>(data[next]) |
                           (static_cast<char32_t>(static_cast<unsigned char>(data[next + 1])) << 8);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    // A half still here has no partner, and UTF-8 has no valid form for it.
    if (unit >= 0xD800 && unit <= 0xDFFF) unit = base::kReplacementCharacter;
    base::append_utf8(text, unit);
  }
  pos += 2 * static_cast<std::size_t>(units);
  return text;
}

// A code without its own case gets the default text, so an unknown error still shows as an error.
std::string error_text(unsigned char code) {
  switch (code) {
    case 0x00:
      return "#NULL!";
    case 0x07:
      return "#DIV/0!";
    case 0x0F:
      return "#VALUE!";
    case 0x17:
      return "#REF!";
    case 0x1D:
      return "#NAME?";
    case 0x24:
      return "#NUM!";
    case 0x2A:
      return "#N/A";
    default:
      return "#GETTING_DATA";
  }
}

// open() gathers the sheet list and the shared strings, and read_sheet() relies on both, so it may
// be called only after open() has returned true.
class XlsbReader : public ZipWorkbook {
 public:
  using ZipWorkbook::ZipWorkbook;

  bool open() {
    if (!open_parts("xl/workbook.bin", "xlsb")) return false;
    const auto targets = relationship_targets("xl/_rels/workbook.bin.rels");
    const std::string workbook = parts_->read("xl/workbook.bin");
    Records records(workbook);
    for (Record record; records.next(record);) {
      if (record.type != kBundleSheet) continue;
      std::size_t pos = 8;  // the sheet's state and tab id
      // The relation id comes before the name, and pos carries over from one to the other, so the
      // two reads cannot be swapped.
      const std::string relation = wide_string_at(record.data, pos);
      std::string name = wide_string_at(record.data, pos);
      const auto target = targets.find(relation);
      // By now the file is known to be xlsb, so a broken link is an error rather than a false that
      // would mean another format.
      if (target == targets.end()) base::fail("xlsb: the sheet {} has no part", name);
      sheets_.push_back({std::move(name), target->second});
    }
    // A workbook without shared strings may leave the part out.
    if (parts_->has("xl/sharedStrings.bin")) {
      const std::string strings = parts_->read("xl/sharedStrings.bin");
      Records items(strings);
      for (Record record; items.next(record);) {
        if (record.type != kSharedStringItem) continue;
        std::size_t pos = 1;  // the rich-text flags
        std::string text = wide_string_at(record.data, pos);
        budget_.charge(text.size());
        // Cells name a string by its position, so empty ones are kept too; dropping one would
        // shift all that follow.
        shared_.push_back(std::move(text));
      }
    }
    return true;
  }

  SheetCells read_sheet(std::size_t index) const override {
    const std::string stream = parts_->read(sheets_.at(index).part);
    SheetCells cells;
    // Cell records do not name their row; they belong to the last row header before them.
    std::uint32_t row = 0;
    Records records(stream);
    for (Record record; records.next(record);) {
      if (record.type == kRowHeader) {
        row = u32_at(record.data, 0);
        continue;
      }
      if (record.type < kCellBlank || record.type > kFormulaError) continue;
      // Every cell record begins with its column and its style (8 bytes).
      const std::uint32_t column = u32_at(record.data, 0);
      SpreadsheetCell cell = read_cell(record);
      if (cell.kind == SpreadsheetCell::Kind::Empty) continue;
      // A shared string was charged once on loading and is charged again for each cell that gets a
      // copy of it.
      budget_.charge(cell.text.size());
      cells[row][column] = std::move(cell);
    }
    return cells;
  }

 private:
  // The value starts at byte 8, after the column and style. For formula records only the stored
  // result is read.
  SpreadsheetCell read_cell(const Record& record) const {
    SpreadsheetCell cell;
    const std::string_view data = record.data;
    switch (record.type) {
      case kCellRk: {
        // A number packed in 32 bits: bit 0 means divide by 100, bit 1 means the upper 30 bits are
        // an integer rather than part of a double. 0x134B has both bits set, and 4939 >> 2 = 1234
        // gives 12.34.
        const std::uint32_t rk = u32_at(data, 8);
        const bool hundredths = (rk & 1) != 0;
        if ((rk & 2) != 0) {
          // The cast to a signed type comes before the shift so that negative numbers keep their
          // sign: 0xFFFFFFFA gives -2.
          const auto whole = static_cast<std::int32_t>(rk) >> 2;
          if (hundredths) {
            cell.kind = SpreadsheetCell::Kind::Real;
            cell.real = whole / 100.0;
          } else {
            cell.kind = SpreadsheetCell::Kind::Whole;
            cell.whole = whole;
          }
        } else {
          // The 30 bits are the top of a double whose other 34 bits are zero: 0x3FF00000 gives
          // 1.0, and 0x3FF00001 gives 0.01.
          const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32;
          double value = 0;
          std::memcpy(&value, &bits, sizeof value);
          cell.kind = SpreadsheetCell::Kind::Real;
          cell.real = hundredths ? value / 100 : value;
        }
        break;
      }
      case kCellError:
      case kFormulaError:
        // Eight bytes of column and style, then the one byte read here.
        if (data.size() < 9) damaged();
        cell.kind = SpreadsheetCell::Kind::Error;
        cell.text = error_text(static_cast<unsigned char>(data[8]));
        break;
      case kCellBool:
      case kFormulaBool:
        if (data.size() < 9) damaged();
        cell.kind = SpreadsheetCell::Kind::Boolean;
        cell.boolean = data[8] != 0;
        break;
      case kCellReal:
      case kFormulaNumber:
        cell.kind = SpreadsheetCell::Kind::Real;
        cell.real = double_at(data, 8);
        break;
      case kCellString:
      case kFormulaString: {
        std::size_t pos = 8;
        cell.kind = SpreadsheetCell::Kind::Text;
        cell.text = wide_string_at(data, pos);
        break;
      }
      case kCellSharedString: {
        const std::uint32_t item = u32_at(data, 8);
        // Checked before the lookup, since indexing past the end of the vector is undefined.
        if (item >= shared_.size())
          base::fail("xlsb: a shared string {} that the workbook lacks", item);
        cell.kind = SpreadsheetCell::Kind::Text;
        cell.text = shared_[item];
        break;
      }
      default:
        break;
    }
    return cell;
  }
};

}  // namespace

// The reader gets its own copy of the bytes, so it may outlive the caller's view.
std::unique_ptr<SpreadsheetReader> open_xlsb(std::string_view bytes) {
  auto reader = std::make_unique<XlsbReader>(std::string(bytes));
  if (!reader->open()) return nullptr;
  return reader;
}

}  // namespace corvano::timing
