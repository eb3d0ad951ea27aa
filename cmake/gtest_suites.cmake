# Run by corvano_test_suites (cmake/corvano.cmake) after a test program is
# linked: lists the program's tests and writes one ctest case per GoogleTest
# suite, which runs that suite's tests in one process.
#   -D PROGRAM=<test program> -D PREFIX=<case name prefix>
#   -D OUTPUT=<ctest file to write> -D WORKING_DIRECTORY=<dir>
#   -D ENVIRONMENT=<list of NAME=value>
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(cases "")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column: "Suite." or
  # "Prefix/Suite/0.  # TypeParam = …"; its tests' lines are indented.
  if(line MATCHES "^([^ .#][^ .]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${PREFIX}:${suite}")
    string(APPEND cases
      "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]")
    if(ENVIRONMENT)
      string(APPEND cases " ENVIRONMENT [==[${ENVIRONMENT}]==]")
    endif()
    string(APPEND cases ")\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${cases}")
