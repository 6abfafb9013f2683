# Helpers every module uses to declare its tests, fuzz targets and benchmarks.

# kyt_add_gtest(<name> SOURCES ... [LIBS ...] [INCLUDES ...] [LABELS ...])
# A GoogleTest executable whose cases are registered with ctest one by one; INCLUDES are
# private include folders (a module's internal headers). Tests that need a window carry the
# label "gui"; scripts/test runs them under Xvfb. The fuzz configuration builds no tests.
function(kyt_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;INCLUDES;LABELS" ${ARGN})
  if(KYT_FUZZ)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  set(properties LABELS "${ARG_LABELS}")
  if("gui" IN_LIST ARG_LABELS)
    # Window tests share one display, its focus and its clipboard: they run one at a time.
    list(APPEND properties RESOURCE_LOCK display)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ${properties})
endfunction()

# kyt_add_fuzzer(<name> SOURCE <file> [LIBS ...] [REGRESSIONS <dir>])
# <file> defines LLVMFuzzerTestOneInput. In the fuzz configuration it becomes a libFuzzer
# binary that scripts/fuzz runs; in every other build the inputs kept in <dir> (ones that once
# crashed) replay through it as an ordinary test.
function(kyt_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SOURCE;REGRESSIONS" "LIBS" ${ARGN})
  if(KYT_FUZZ)
    add_executable(${name} ${ARG_SOURCE})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # Each line: the binary, then the folder of its kept inputs, its seeds.
    set(seeds "")
    if(ARG_REGRESSIONS)
      set(seeds " ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_REGRESSIONS}")
    endif()
    set_property(GLOBAL APPEND PROPERTY KYT_FUZZERS "$<TARGET_FILE:${name}>${seeds}")
    return()
  endif()
  if(NOT ARG_REGRESSIONS)
    return()
  endif()
  add_executable(${name}_replay ${ARG_SOURCE} ${PROJECT_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
  target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
  add_test(NAME ${name}_replay
           COMMAND ${name}_replay ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_REGRESSIONS})
endfunction()

# kyt_add_benchmark(<name> SOURCES ... [LIBS ...])
# Benchmarks are always built (release or not) and never run by ctest.
function(kyt_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(KYT_FUZZ)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
