// The practice sample, placed into the program's read-only data by the
// assembler. The build passes the file's path and the MD5 of its bytes; the
// checksum stands in this file's text, so a changed sample never reuses an
// object file made from the old one.

#include "corvano/office/practice.hpp"

#ifndef CORVANO_PRACTICE_SAMPLE
#error "the build names the practice sample file in CORVANO_PRACTICE_SAMPLE"
#endif

static_assert(sizeof(CORVANO_PRACTICE_SAMPLE_MD5) == 33, "the sample's MD5 in hex");

__asm__(
    ".pushsection .rodata\n"
    ".balign 16\n"
    ".globl corvano_practice_sample_begin\n"
    ".hidden corvano_practice_sample_begin\n"
    "corvano_practice_sample_begin:\n"
    ".incbin \"" CORVANO_PRACTICE_SAMPLE
    "\"\n"
    ".globl corvano_practice_sample_end\n"
    ".hidden corvano_practice_sample_end\n"
    "corvano_practice_sample_end:\n"
    ".byte 0\n"
    ".popsection\n");

extern "C" const char corvano_practice_sample_begin[];
extern "C" const char corvano_practice_sample_end[];

namespace corvano::office {

std::string_view practice_sample_text() {
  return std::string_view(
      corvano_practice_sample_begin,
      static_cast<std::size_t>(corvano_practice_sample_end - corvano_practice_sample_begin));
}

}  // namespace corvano::office
