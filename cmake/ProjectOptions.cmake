# Shared compile settings: warnings everywhere, sanitizers when asked.
add_library(rq_options INTERFACE)
target_compile_options(rq_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(RQ_SANITIZE)
  target_compile_options(rq_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(rq_options INTERFACE -fsanitize=address,undefined)
endif()

# The layer list (scripts/layers.txt) names each layer's sub-folders in dependency order.
# rq_layer_subfolders(<layer folder> <out var>) gives them, parentheses dropped.
function(rq_layer_subfolders layer out)
  file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/layers.txt lines REGEX "^[a-z]")
  set(result "")
  set(found FALSE)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[()]" " " line "${line}")
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(POP_FRONT words name)
    if(name STREQUAL layer)
      set(result ${words})
      set(found TRUE)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${layer} is not a layer of scripts/layers.txt")
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# rq_layer_sources(<source folder> <layer> <out var>): the .cpp files of the folder and of the
# layer's sub-folders, in the layer list's order. A source in a sub-folder the list does not name
# stops the configuration, so nothing is silently left out of the build.
function(rq_layer_sources folder layer out)
  rq_layer_subfolders(${layer} subfolders)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(sub IN LISTS subfolders)
    file(GLOB sub_sources CONFIGURE_DEPENDS ${folder}/${sub}/*.cpp)
    list(APPEND sources ${sub_sources})
  endforeach()
  file(GLOB_RECURSE every CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.cpp)
  foreach(path IN LISTS every)
    string(FIND "${path}" "/" slash)
    if(slash GREATER -1)
      string(SUBSTRING "${path}" 0 ${slash} first)
      if(NOT first IN_LIST subfolders AND NOT EXISTS ${folder}/${first}/CMakeLists.txt)
        message(FATAL_ERROR "${folder}/${path}: the sub-folder ${first} is not listed for ${layer} in scripts/layers.txt")
      endif()
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# rq_library(<target> [LINKS ...]): one library per layer folder, compiled from its sub-folders.
function(rq_library target)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(RELATIVE_PATH layer ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  rq_layer_sources(${CMAKE_CURRENT_SOURCE_DIR} ${layer} sources)
  if(NOT sources)
    # A folder whose sources are still to come builds as an empty library.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${stub} "")
    set(sources ${stub})
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC rq_options ${ARG_LINKS})
endfunction()

# rq_test(<target> LINKS ...): one test executable per library, from tests/<layer>/ and the
# sub-folders that mirror the layer's.
function(rq_test target)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  rq_layer_sources(${CMAKE_CURRENT_SOURCE_DIR} ${folder} sources)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE rq_options ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()
