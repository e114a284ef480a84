# The layers from the bottom up. Each sees its own folder and those below it, never one above.
set(VANTOREL_LAYERS platform engine framework game)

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
  get_filename_component(layer ${dir} NAME)
  list(FIND VANTOREL_LAYERS ${layer} index)
  if(index LESS 0)
    message(FATAL_ERROR "${dir} is not one of the layers ${VANTOREL_LAYERS}")
  endif()
  list(SUBLIST VANTOREL_LAYERS 0 ${index} below)
  vantorel_include_root(${target} PUBLIC ${below} ${layer})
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
    add_executable(${exe} ${sources})
    target_link_libraries(${exe} PRIVATE ${layer_target} vantorel_testsupport ${ARG_SUPPORT})
    # The area's own helpers; tests/support comes with vantorel_testsupport.
    vantorel_include_root(${exe} PRIVATE tests/${layer}/${area})
    # Windows on one shared display take each other's focus: areas that open them run one
    # test at a time (other areas still run beside them).
    # The one sanitizer's suppressions (a list here would be split into separate properties).
    if(VANTOREL_TSAN)
      set(sanitizer_options
        "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp:die_after_fork=0")
    else()
      set(sanitizer_options "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
    endif()
    set(lock "")
    if("${layer}/${area}" IN_LIST VANTOREL_DISPLAY_AREAS)
      set(lock RESOURCE_LOCK display)
    endif()
    # Areas that play whole levels on the software rasteriser get more time per test.
    set(timeout 120)
    if("${layer}/${area}" IN_LIST VANTOREL_LONG_AREAS)
      set(timeout 300)
    endif()
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${layer}/${area}" TIMEOUT ${timeout} ${lock}
        ENVIRONMENT "${sanitizer_options}"
      EXTRA_ARGS --gtest_color=no)
  endforeach()
endfunction()

# vantorel_fuzz(<name> SOURCE <file> LINK <targets...> CORPUS <folders or files...>): a fuzz
# target built on LLVMFuzzerTestOneInput. With VANTOREL_FUZZ (clang) it is a libFuzzer program;
# otherwise it is a regression runner, registered with CTest, that feeds every file of the seed
# corpus once.
function(vantorel_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE" "LINK;CORPUS" ${ARGN})
  set(exe fuzz_${name})
  if(VANTOREL_FUZZ)
    add_executable(${exe} ${ARG_SOURCE})
    target_compile_options(${exe} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${exe} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    add_executable(${exe} ${ARG_SOURCE} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzRegressionMain.cpp)
  endif()
  target_link_libraries(${exe} PRIVATE ${ARG_LINK})
  add_test(NAME fuzz.${name} COMMAND ${exe} ${ARG_CORPUS})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS "fuzz/${name}" TIMEOUT 300)
endfunction()
