#pragma once
// LibreOffice as the judge of the workbooks the tests read and write: a
// file converted by `soffice --headless --convert-to` in a private profile,
// and a workbook's first sheet as CSV lines. Also a few lines of openpyxl
// for what CSV can't show (bold, frozen panes, cell kinds).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace corvano::timing::testing {

inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string run_output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// A folder of its own for a test's files, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "timing-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Converts `input` into `folder` with LibreOffice; answers the new file's
// path ("" when LibreOffice made none). `filter` is the target, as
// "csv:Text - txt - csv (StarCalc):9,34,76,1"; `import_filter` the
// optional --infilter.
inline std::filesystem::path libreoffice_convert(const std::filesystem::path& input,
                                                 const std::filesystem::path& folder,
                                                 const std::string& extension,
                                                 const std::string& filter,
                                                 const std::string& import_filter = "") {
  const std::filesystem::path profile = folder / "profile";
  std::string command = "soffice -env:UserInstallation=file://" + profile.string() + " --headless";
  if (!import_filter.empty()) command += " --infilter='" + import_filter + "'";
  command += " --convert-to '" + filter + "' --outdir '" + folder.string() + "' '" +
             input.string() + "' >/dev/null 2>&1";
  std::system(command.c_str());
  std::filesystem::path made = folder / input.stem();
  made += "." + extension;
  return std::filesystem::exists(made) ? made : std::filesystem::path();
}

// The first sheet of a workbook as LibreOffice writes it in CSV: UTF-8,
// tab-separated, the lines without their line ends.
inline std::vector<std::string> libreoffice_lines(const std::string& workbook_bytes,
                                                  const std::filesystem::path& folder) {
  const std::filesystem::path input = folder / "judged.xlsx";
  write_bytes(input, workbook_bytes);
  const std::filesystem::path csv =
      libreoffice_convert(input, folder, "csv", "csv:Text - txt - csv (StarCalc):9,34,76,1");
  std::vector<std::string> lines;
  if (csv.empty()) return lines;
  const std::string text = read_bytes(csv);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// openpyxl's view of a workbook's first sheet: its name, the frozen cell,
// then for each cell of the first two rows "<coordinate> <kind> <bold>".
inline std::string openpyxl_summary(const std::string& workbook_bytes,
                                    const std::filesystem::path& folder) {
  const std::filesystem::path input = folder / "summary.xlsx";
  write_bytes(input, workbook_bytes);
  const std::filesystem::path script = folder / "summary.py";
  write_bytes(script,
              "import sys, openpyxl\n"
              "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
              "print(ws.title, ws.freeze_panes)\n"
              "for row in ws.iter_rows(min_row=1, max_row=2):\n"
              "    for c in row:\n"
              "        if c.value is not None:\n"
              "            print(c.coordinate, c.data_type, bool(c.font.b))\n");
  return run_output("/usr/bin/python3 '" + script.string() + "' '" + input.string() + "'");
}

}  // namespace corvano::timing::testing
