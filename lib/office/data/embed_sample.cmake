# The practice sample goes into the office library through the assembler's
# .incbin (src/practice/practice_sample.cpp): no generated source, nothing
# big for the compiler to parse. A changed sample re-runs the configure step
# (its MD5 is part of the compile line, so no cache serves an old object) and
# rebuilds the one object that holds it.
set(corvano_practice_sample "${CMAKE_CURRENT_SOURCE_DIR}/data/practice_sample.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${corvano_practice_sample}")
file(MD5 "${corvano_practice_sample}" corvano_practice_sample_md5)
set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/src/practice/practice_sample.cpp"
  PROPERTIES
    OBJECT_DEPENDS "${corvano_practice_sample}"
    COMPILE_DEFINITIONS
      "CORVANO_PRACTICE_SAMPLE=\"${corvano_practice_sample}\";CORVANO_PRACTICE_SAMPLE_MD5=\"${corvano_practice_sample_md5}\"")
