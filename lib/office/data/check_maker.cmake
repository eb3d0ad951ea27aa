# Run by ctest: runs a maker script of the committed data into a temporary
# file and fails unless it writes that file byte for byte, so that whoever
# changes the data next can start from the maker.
#   -D PYTHON=<python3> -D MAKER=<script> -D COMMITTED=<file> -D OUTPUT=<temporary file>
file(REMOVE "${OUTPUT}")
# -B: no byte-code folder is left in the source tree.
execute_process(COMMAND "${PYTHON}" -B "${MAKER}" "${OUTPUT}" RESULT_VARIABLE status TIMEOUT 300)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${MAKER} failed (${status})")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}" "${COMMITTED}"
  RESULT_VARIABLE different)
if(different)
  file(SIZE "${OUTPUT}" made)
  file(SIZE "${COMMITTED}" committed)
  message(FATAL_ERROR "${MAKER} no longer makes ${COMMITTED} (it wrote ${made} bytes, "
    "${committed} are committed; its output is in ${OUTPUT}): change the maker, "
    "then write the file with it")
endif()
file(REMOVE "${OUTPUT}")
