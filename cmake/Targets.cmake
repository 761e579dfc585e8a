# Targets.cmake — one function per kind of target, so that a folder's
# CMakeLists.txt says only what it links.
#
# Sources are gathered from the folder itself (CONFIGURE_DEPENDS re-globs on
# every build, so a new file needs no edit here).

# ks_library(NAME LINK <deps...>): a static library of the *.cpp in the
# current folder; includes resolve from src/ and src/platform/.
function(ks_library name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/platform)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# ks_test_suite(NAME LINK <deps...>): one GoogleTest executable of the *.cpp
# in the current folder, each test registered with CTest under the suite's
# label.  Tests find their fixtures through KS_FIXTURES.
function(ks_test_suite name)
  cmake_parse_arguments(ARG "" "" "LINK;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} ks_testing GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${name};${ARG_LABELS}" TIMEOUT 120)
endfunction()

# ks_benchmark(NAME SOURCE LINK <deps...>): one Google Benchmark executable.
function(ks_benchmark name source)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} benchmark::benchmark)
endfunction()
