# cmake -DPAGE_DIR=<built page> -DXML=<gresource xml> -DSOURCE=<generated C>
#       -DCOMPILER=<glib-compile-resources> -P embed_page.cmake
# Lists every file of the built page in a GResource description and compiles
# it into C source, so the program carries the page inside its binary.
if(NOT EXISTS "${PAGE_DIR}/index.html")
  message(FATAL_ERROR "the page is not built: ${PAGE_DIR}/index.html is missing")
endif()
file(GLOB_RECURSE files RELATIVE "${PAGE_DIR}" "${PAGE_DIR}/*")
list(SORT files)
set(xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\"/ch/corvano/office/page\">\n")
foreach(file IN LISTS files)
  string(APPEND xml "    <file>${file}</file>\n")
endforeach()
string(APPEND xml "  </gresource>\n</gresources>\n")
file(WRITE "${XML}" "${xml}")
execute_process(
  COMMAND "${COMPILER}" --sourcedir "${PAGE_DIR}" --generate-source --target "${SOURCE}" "${XML}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "glib-compile-resources failed")
endif()
