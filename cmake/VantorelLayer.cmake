# vantorel_layer(<target> <dir> [EXCLUDE <file>...]): a static library of every .cpp below <dir>.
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
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# vantorel_tests(<layer-target> <dir>): one test program per area folder below <dir>
# (tests/<layer>/<area>/*.cpp), registered with CTest under the label <layer>/<area>.
function(vantorel_tests layer_target dir)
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
    target_link_libraries(${exe} PRIVATE ${layer_target} vantorel_testsupport)
    gtest_discover_tests(${exe}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES LABELS "${layer}/${area}" TIMEOUT 120
      EXTRA_ARGS --gtest_color=no)
  endforeach()
endfunction()
