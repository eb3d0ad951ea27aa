#pragma once
// Writing a ZIP archive into memory with libzip.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvano::show::detail {

// An entry to write: its name and its content.
using ZipEntry = std::pair<std::string_view, std::string_view>;

// The bytes of a ZIP archive of these entries, in this order: each one
// deflated at level 6, dated 1980-01-01 00:00:00 and given the Unix mode of a
// regular file with permissions 644. Fails with the ZIP writer's text.
std::string write_zip(const std::vector<ZipEntry>& entries);

}  // namespace corvano::show::detail
