# corvano_library(<name> [DEPS <targets>...])
# Builds lib/<name> as the static library corvano_<name> from src/*.cpp, with
# include/ as its public headers; its tests (tests/*_test.cpp) become one
# GoogleTest executable, its benchmarks (bench/*.cpp) one benchmark executable.
function(corvano_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp")
  if(NOT sources)
    # A library whose first sources are still to come links as an empty archive.
    set(empty "${CMAKE_CURRENT_BINARY_DIR}/corvano_${name}_empty.cpp")
    file(WRITE "${empty}" "")
    set(sources "${empty}")
  endif()
  add_library(corvano_${name} STATIC ${sources})
  if(name IN_LIST CORVANO_UNITY_LIBRARIES)
    # The library's own files are compiled in batches too: the headers they
    # share (the show records, the change variant, the JSON value) are parsed
    # once per batch. Names private to a file must therefore differ between
    # the files of one library.
    set_target_properties(corvano_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  add_library(corvano::${name} ALIAS corvano_${name})
  target_include_directories(corvano_${name}
    PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include"
    PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
  target_link_libraries(corvano_${name} PUBLIC ${ARG_DEPS})

  if(CORVANO_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
    # A test program's own main (tests/*_main.cpp) is not part of the suite.
    list(FILTER tests EXCLUDE REGEX "_main\\.cpp$")
    if(tests)
      add_executable(${name}_tests ${tests})
      if(name IN_LIST CORVANO_UNITY_TESTS)
        # The test files of a suite are compiled in batches: the templates
        # they all instantiate (the change variant above all) are compiled
        # once per batch instead of once per file.
        set_target_properties(${name}_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
      endif()
      target_include_directories(${name}_tests PRIVATE
        "${CMAKE_CURRENT_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}/tests")
      target_link_libraries(${name}_tests PRIVATE corvano_${name} ${ARG_TEST_DEPS}
        GTest::gmock GTest::gtest GTest::gtest_main)
      target_compile_definitions(${name}_tests PRIVATE
        CORVANO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
      gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "CORVANO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    endif()
  endif()

  if(CORVANO_FUZZ)
    # Each fuzz/<target>.cpp is one libFuzzer program, fuzz_<target>.
    file(GLOB fuzzers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp")
    foreach(fuzzer IN LISTS fuzzers)
      get_filename_component(stem "${fuzzer}" NAME_WE)
      add_executable(fuzz_${stem} "${fuzzer}")
      target_include_directories(fuzz_${stem} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/fuzz"
        "${CMAKE_CURRENT_SOURCE_DIR}/src"
        "${PROJECT_SOURCE_DIR}/lib/base/fuzz")
      target_link_libraries(fuzz_${stem} PRIVATE corvano_${name})
      target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer)
      add_dependencies(corvano_fuzzers fuzz_${stem})
    endforeach()
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds")
      file(GLOB seed_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/seeds/*.cpp")
      add_executable(fuzz_seeds_${name} ${seed_sources})
      target_link_libraries(fuzz_seeds_${name} PRIVATE corvano_${name})
      add_dependencies(corvano_fuzzers fuzz_seeds_${name})
    endif()
  endif()

  if(CORVANO_BENCHMARKS)
    file(GLOB benches CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp")
    if(benches)
      add_executable(${name}_bench ${benches})
      target_link_libraries(${name}_bench PRIVATE corvano_${name} benchmark::benchmark_main)
    endif()
  endif()
endfunction()
