#pragma once
// Typesetting print data into PDF. `render_pdf` hands the template's text,
// the common page layout, the data (as "data.json") and the data's images to
// the print helper, a long-lived Node.js process running the Typst engine,
// and answers the PDF's bytes and page count. It throws `Failure` with the
// engine's diagnostics ("main.typ:12: unknown variable: x", several joined
// with "; ") or with the helper's own failure. Safe to call from several
// threads: prints take turns at the one helper.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "corvano/typeset/print_document.hpp"

namespace corvano::typeset {

struct RenderedPdf {
  std::string bytes;
  std::uint32_t pages = 0;
  // The engine's own time for compiling and exporting the print, as the
  // helper measured it (what the print cost beside the exchange).
  double engine_seconds = 0;
};

RenderedPdf render_pdf(std::uint8_t template_number, const nlohmann::json& data);
// The same for data the caller no longer needs: it is freed while the
// helper typesets (the tree of a long list takes milliseconds to free).
RenderedPdf render_pdf(std::uint8_t template_number, nlohmann::json&& data);

// An image taken out of the print data: "/images/<n>.png" or ".jpg".
struct PrintImage {
  std::string path;
  std::string bytes;
};

// Replaces every text of the data that is a base64 "data:image" URI of a
// PNG or JPEG (told by its bytes, not its media type) by the path of an
// image appended to `images`, walking depth first with object members in
// key order. Other texts stay as they are.
void extract_data_images(nlohmann::json& data, std::vector<PrintImage>& images);

// The text of "data.json" that the helper gets for print data: the data with
// its images taken out (`extract_data_images`, appended to `images`).
std::string print_data_text(const nlohmann::json& data, std::vector<PrintImage>& images);

// The text of "data.json" for a print: its data's text (`print_data_text`),
// or the text it was written as, with its images taken out the same way.
std::string print_document_text(const PrintDocument& document, std::vector<PrintImage>& images);

// Typesets a print whose data the caller no longer needs: it is freed while
// the helper typesets.
RenderedPdf render_print(PrintDocument&& document);

// The Typst text of a page template, none for a number without one, and the
// common page layout every template imports.
std::optional<std::string_view> print_template_text(std::uint8_t template_number);
std::string_view common_template_text();

// The helper's process id while one runs (for tests of its restart).
std::optional<int> print_helper_process_id();

// The helper script the office starts: "share/corvano/typeset/helper.js"
// beside the installed program's folder when it is there, else the
// source tree's lib/typeset/node/helper.js.
std::string print_helper_script();

}  // namespace corvano::typeset
