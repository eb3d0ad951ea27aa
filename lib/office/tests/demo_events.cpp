// The stand-in's demonstration events, placed into its read-only data by the
// assembler as the practice sample is (src/practice/practice_sample.cpp): the
// build passes the file's path and the MD5 of its bytes.

#include "web_service_fake.hpp"

#ifndef CORVANO_DEMO_EVENTS
#error "the build names the demonstration events file in CORVANO_DEMO_EVENTS"
#endif

static_assert(sizeof(CORVANO_DEMO_EVENTS_MD5) == 33, "the file's MD5 in hex");

__asm__(
    ".pushsection .rodata\n"
    ".balign 16\n"
    ".globl corvano_demo_events_begin\n"
    ".hidden corvano_demo_events_begin\n"
    "corvano_demo_events_begin:\n"
    ".incbin \"" CORVANO_DEMO_EVENTS
    "\"\n"
    ".globl corvano_demo_events_end\n"
    ".hidden corvano_demo_events_end\n"
    "corvano_demo_events_end:\n"
    ".byte 0\n"
    ".popsection\n");

extern "C" const char corvano_demo_events_begin[];
extern "C" const char corvano_demo_events_end[];

namespace corvano::office::testing {

std::string_view demo_events_text() {
  return std::string_view(
      corvano_demo_events_begin,
      static_cast<std::size_t>(corvano_demo_events_end - corvano_demo_events_begin));
}

}  // namespace corvano::office::testing
