# Targets.cmake — one function per kind of target, so that a folder's
# CMakeLists.txt says only what it links.
#
# Sources are gathered from the folder itself (CONFIGURE_DEPENDS re-globs on
# every build, so a new file needs no edit here).

# Every include names the file's path under src/ ("base/Log.h",
# "platform/engine/Transform.h", "net/SocketClient.h").
#
# ks_layer_library(NAME LINK <deps...>): a library below the host (base, a
# platform layer, native) of the *.cpp in the current folder.  Its include
# root is a directory in the build tree that holds only this folder, at its
# path under src/; the roots of what it links come with the link.  A header
# of such a layer therefore cannot name a host header, or a layer it does not
# link: the build fails.
function(ks_layer_library name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# ks_host_folder(FOLDER LINK <deps...>): the library ks_FOLDER of the *.cpp
# in src/FOLDER.  Host folders include from src/; which host folder may
# include which is checked by the layering test (docs/architecture.md).
function(ks_host_folder folder)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  if(sources)
    add_library(ks_${folder} STATIC ${sources})
    set(scope PUBLIC)
  else()
    # Headers only, so far.
    add_library(ks_${folder} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(ks_${folder} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(ks_${folder} ${scope} ${ARG_LINK})
  # The upward links still listed in docs/architecture.md make the host
  # folders one cycle of static libraries; the linker sees it three times.
  set_property(TARGET ks_${folder} PROPERTY LINK_INTERFACE_MULTIPLICITY 3)
endfunction()

# ks_test_suite(NAME LINK <deps...>): one GoogleTest executable of the *.cpp
# in the current folder, each test registered with CTest under the suite's
# label.  Tests find their fixtures through KS_FIXTURES.
function(ks_test_suite name)
  cmake_parse_arguments(ARG "" "" "LINK;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} ks_testing GTest::gmock GTest::gtest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${name};${ARG_LABELS}" TIMEOUT 120)
endfunction()

# ks_benchmark(NAME SOURCE LINK <deps...>): one Google Benchmark executable.
function(ks_benchmark name source)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} ks_bench_support benchmark::benchmark)
endfunction()
