# The layers from the bottom up. Each sees its own folder and those below it, never one above.
set(VANTOREL_LAYERS platform engine framework game)

# Sanitized twins: with VANTOREL_SANITIZED_TESTS each layer is built a second time with
# AddressSanitizer and UndefinedBehaviorSanitizer (<layer>_san), and every test program is linked a
# second time from the same test objects against those layers (<program>_san). The test code is
# compiled once; what it tests runs instrumented.
set(VANTOREL_SAN_COMPILE_OPTIONS
  -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
  # Instrumented code costs most to compile optimised: -Og compiles in about two thirds of -O1's
  # time, keeps reports readable and runs the suite well enough. Line tables only.
  -Og -g1)
set(VANTOREL_SAN_LINK_OPTIONS -fsanitize=address,undefined)
# A sanitized test program runs whole: the time it may take.
set(VANTOREL_WHOLE_PROGRAM_TIMEOUT 2400)
# Test code: light optimisation and line tables only (a failing test still has a full backtrace).
set(VANTOREL_TEST_COMPILE_OPTIONS -O1 -g1)

# Unity builds: the layers' and the tests' sources are compiled in batches, one translation unit
# per batch, which parses the shared headers once per batch instead of once per file (the whole
# build costs less than half as much). Names private to a source must differ within its folder.
# -DVANTOREL_UNITY_BUILD=OFF compiles every source on its own.
option(VANTOREL_UNITY_BUILD "Compile the layers' and the tests' sources in batches" ON)
set(VANTOREL_UNITY_BATCH 8)

# vantorel_unity(<target>): batches the target's sources when unity builds are on.
function(vantorel_unity target)
  if(VANTOREL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${VANTOREL_UNITY_BATCH})
  endif()
endfunction()

# vantorel_include_root(<target> <scope> <folder>...): an include folder in the build tree that
# holds links to the given source folders and nothing else, so that the root-relative spelling
# ("engine/core/KMiscTools.h") finds exactly those folders.
function(vantorel_include_root target scope)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  foreach(folder IN LISTS ARGN)
    set(link ${root}/${folder})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} points_to)
      if(points_to STREQUAL ${PROJECT_SOURCE_DIR}/${folder})
        continue()
      endif()
      file(REMOVE ${link})
    endif()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# vantorel_san_items(<out> <item>...): the items with every twinned target replaced by its twin.
function(vantorel_san_items out)
  get_property(twinned GLOBAL PROPERTY VANTOREL_TWINNED)
  set(items)
  foreach(item IN LISTS ARGN)
    if(item IN_LIST twinned)
      list(APPEND items ${item}_san)
    else()
      list(APPEND items ${item})
    endif()
  endforeach()
  set(${out} ${items} PARENT_SCOPE)
endfunction()

# vantorel_layer(<target> <dir> [EXCLUDE <file>...]): a static library of every .cpp below <dir>,
# which must be one of VANTOREL_LAYERS; it and its users reach that layer and the ones below.
function(vantorel_layer target dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${dir}/${ex})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${stub} "// This layer has no sources yet.\n")
    set(sources ${stub})
  endif()
  add_library(${target} STATIC ${sources})
  vantorel_unity(${target})
  get_filename_component(layer ${dir} NAME)
  list(FIND VANTOREL_LAYERS ${layer} index)
  if(index LESS 0)
    message(FATAL_ERROR "${dir} is not one of the layers ${VANTOREL_LAYERS}")
  endif()
  list(SUBLIST VANTOREL_LAYERS 0 ${index} below)
  vantorel_include_root(${target} PUBLIC ${below} ${layer})
  if(VANTOREL_SANITIZED_TESTS)
    add_library(${target}_san STATIC ${sources})
    vantorel_unity(${target}_san)
    target_include_directories(${target}_san PUBLIC ${PROJECT_BINARY_DIR}/include/${target})
    target_compile_options(${target}_san PRIVATE ${VANTOREL_SAN_COMPILE_OPTIONS})
    target_link_options(${target}_san INTERFACE ${VANTOREL_SAN_LINK_OPTIONS})
    set_property(GLOBAL APPEND PROPERTY VANTOREL_TWINNED ${target})
  endif()
endfunction()

# vantorel_twin_link(<target> <scope> <item>...): target_link_libraries for a target and its
# sanitized twin, which links the twins of the items.
function(vantorel_twin_link target scope)
  target_link_libraries(${target} ${scope} ${ARGN})
  if(TARGET ${target}_san)
    vantorel_san_items(items ${ARGN})
    target_link_libraries(${target}_san ${scope} ${items})
  endif()
endfunction()

# Test-side targets come as a family: <name>_objects (the sources, compiled once), <name> (linked
# with the plain layers) and, with VANTOREL_SANITIZED_TESTS, <name>_san (linked with the twins).
# vantorel_test_target(<name> STATIC|EXECUTABLE <source>...)
function(vantorel_test_target name kind)
  add_library(${name}_objects OBJECT ${ARGN})
  vantorel_unity(${name}_objects)
  target_compile_options(${name}_objects PRIVATE ${VANTOREL_TEST_COMPILE_OPTIONS})
  set(variants ${name})
  if(VANTOREL_SANITIZED_TESTS)
    list(APPEND variants ${name}_san)
    set_property(GLOBAL APPEND PROPERTY VANTOREL_TWINNED ${name})
  endif()
  foreach(variant IN LISTS variants)
    if(kind STREQUAL "STATIC")
      add_library(${variant} STATIC $<TARGET_OBJECTS:${name}_objects>)
    else()
      add_executable(${variant} $<TARGET_OBJECTS:${name}_objects>)
    endif()
  endforeach()
endfunction()

# vantorel_test_link(<name> <scope> <item>...): the objects compile with the items' usage
# requirements; each variant links the items, the sanitized one their twins.
function(vantorel_test_link name scope)
  target_link_libraries(${name}_objects PRIVATE ${ARGN})
  vantorel_twin_link(${name} ${scope} ${ARGN})
endfunction()

# vantorel_test_definitions(<name> <scope> <definition>...)
function(vantorel_test_definitions name scope)
  target_compile_definitions(${name}_objects PRIVATE ${ARGN})
  if(NOT scope STREQUAL "PRIVATE")
    foreach(variant ${name} ${name}_san)
      if(TARGET ${variant})
        target_compile_definitions(${variant} INTERFACE ${ARGN})
      endif()
    endforeach()
  endif()
endfunction()

# vantorel_test_include_root(<name> <scope> <folder>...)
function(vantorel_test_include_root name scope)
  vantorel_include_root(${name}_objects PRIVATE ${ARGN})
  if(NOT scope STREQUAL "PRIVATE")
    foreach(variant ${name} ${name}_san)
      if(TARGET ${variant})
        target_include_directories(${variant} INTERFACE ${PROJECT_BINARY_DIR}/include/${name}_objects)
      endif()
    endforeach()
  endif()
endfunction()

# vantorel_test_dependencies(<name> <target>...): what the programs need built before they run.
function(vantorel_test_dependencies name)
  foreach(variant ${name} ${name}_san)
    if(TARGET ${variant})
      add_dependencies(${variant} ${ARGN})
    endif()
  endforeach()
endfunction()

# vantorel_discover_tests(<program> <label> <timeout> <cost>): registers each of the program's
# tests with CTest, started by descending cost; its sanitized twin runs whole, as one test
# san.<program> labelled sanitized/<label> (a sanitized process costs most to start, and every
# program passes run whole), or in the shards VANTOREL_SANITIZED_SHARDS gives the label.
function(vantorel_discover_tests exe label timeout cost)
  # The one sanitizer's suppressions (a list here would be split into separate properties).
  if(VANTOREL_TSAN)
    set(sanitizer_options
      "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp:die_after_fork=0")
  else()
    # GCC 12's __tls_get_addr interceptor can take a thread's dynamic TLS block for an old glibc
    # header by the block's address alone, and LeakSanitizer's exit-time tracer then crashes on
    # it ("Tracer caught signal 11") in a program whose tests all passed. The DTV blocks are heap
    # blocks reachable from each thread's static TLS, so leak checking loses nothing without it.
    set(sanitizer_options
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:intercept_tls_get_addr=0")
  endif()
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${label}" TIMEOUT ${timeout} ENVIRONMENT "${sanitizer_options}" COST ${cost}
    EXTRA_ARGS --gtest_color=no)
  if(NOT TARGET ${exe}_san)
    return()
  endif()
  # The longest twins run in shards (GoogleTest's own), each shard a process of its own, so that
  # no single one holds up the end of a run; every test still runs once.
  set(shards 1)
  foreach(entry IN LISTS VANTOREL_SANITIZED_SHARDS)
    if(entry MATCHES "^${label}:([0-9]+)$")
      set(shards ${CMAKE_MATCH_1})
    endif()
  endforeach()
  foreach(index RANGE 1 ${shards})
    set(name san.${exe})
    set(environment "${sanitizer_options}")
    if(shards GREATER 1)
      set(name san.${exe}.${index}of${shards})
      math(EXPR zero_based "${index} - 1")
      list(APPEND environment GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${zero_based})
    endif()
    add_test(NAME ${name} COMMAND ${exe}_san --gtest_color=no)
    # Whole programs start before the single tests: with no timings from an earlier run, CTest
    # goes by COST, and a long program started last would hold up the end.
    set_tests_properties(${name} PROPERTIES LABELS "sanitized/${label}"
      TIMEOUT ${VANTOREL_WHOLE_PROGRAM_TIMEOUT} ENVIRONMENT "${environment}" COST 1000)
  endforeach()
endfunction()

# vantorel_tests(<layer-target> <dir> [SUPPORT <targets>...]): one test program per area folder
# below <dir> (tests/<layer>/<area>/*.cpp), registered with CTest under the label <layer>/<area>,
# linked with the layer, the test support and the SUPPORT targets.
function(vantorel_tests layer_target dir)
  cmake_parse_arguments(ARG "" "" "SUPPORT" ${ARGN})
  file(GLOB areas LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  get_filename_component(layer ${dir} NAME)
  foreach(area IN LISTS areas)
    if(NOT IS_DIRECTORY ${dir}/${area})
      continue()
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/${area}/*.cpp)
    if(NOT sources)
      continue()
    endif()
    set(exe test_${layer}_${area})
    vantorel_test_target(${exe} EXECUTABLE ${sources})
    vantorel_test_link(${exe} PRIVATE ${layer_target} vantorel_testsupport ${ARG_SUPPORT})
    # The area's own helpers; tests/support comes with vantorel_testsupport.
    vantorel_test_include_root(${exe} PRIVATE tests/${layer}/${area})
    # Areas that play whole levels on the software rasteriser get more time per test (the whole
    # campaign draws for six to seven and a half minutes on one thread), and start before the
    # short ones.
    set(timeout 120)
    set(cost 0)
    if("${layer}/${area}" IN_LIST VANTOREL_LONG_AREAS)
      set(timeout 1200)
      set(cost 500)
    endif()
    vantorel_discover_tests(${exe} "${layer}/${area}" ${timeout} ${cost})
  endforeach()
endfunction()

# vantorel_fuzz(<name> SOURCE <file> LINK <targets...> CORPUS <folders or files...>): a fuzz
# target built on LLVMFuzzerTestOneInput. With VANTOREL_FUZZ (clang) it is a libFuzzer program;
# otherwise it is a regression runner, registered with CTest, that feeds every file of the seed
# corpus once (and, with VANTOREL_SANITIZED_TESTS, again as san.fuzz.<name> on the twins).
function(vantorel_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE" "LINK;CORPUS" ${ARGN})
  set(exe fuzz_${name})
  if(VANTOREL_FUZZ)
    add_executable(${exe} ${ARG_SOURCE})
    target_compile_options(${exe} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${exe} PRIVATE ${ARG_LINK})
  else()
    vantorel_test_target(${exe} EXECUTABLE ${ARG_SOURCE}
      ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzRegressionMain.cpp)
    vantorel_test_link(${exe} PRIVATE ${ARG_LINK})
  endif()
  add_test(NAME fuzz.${name} COMMAND ${exe} ${ARG_CORPUS})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS "fuzz/${name}" TIMEOUT 300)
  if(TARGET ${exe}_san)
    add_test(NAME san.fuzz.${name} COMMAND ${exe}_san ${ARG_CORPUS})
    set_tests_properties(san.fuzz.${name} PROPERTIES LABELS "sanitized/fuzz/${name}" TIMEOUT 300
      ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  endif()
endfunction()

# vantorel_fuzz_include_root(<name> <folder>...): an include root for a fuzz target's source.
function(vantorel_fuzz_include_root name)
  if(VANTOREL_FUZZ)
    vantorel_include_root(fuzz_${name} PRIVATE ${ARGN})
  else()
    vantorel_test_include_root(fuzz_${name} PRIVATE ${ARGN})
  endif()
endfunction()
