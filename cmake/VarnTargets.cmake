# Helpers that declare the project's targets: one library per source folder, one test
# executable per test folder whose cases ctest lists and runs one by one.

include(GoogleTest)

# varn_library(<name> SOURCES <files...> [LIBS <targets...>] [PRIVATE_LIBS <targets...>]
#              [INCLUDE_ROOT <dir>] [SHARED])
# A folder whose sources are headers only gives an interface library. INCLUDE_ROOT is
# the folder that the library's includes are written relative to (default src/). SHARED
# makes a shared library: for a layer that must exist once in a process that also loads
# plug-ins using it (the geometry kernel).
function(varn_library name)
  cmake_parse_arguments(ARG "SHARED" "INCLUDE_ROOT" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT ARG_INCLUDE_ROOT)
    set(ARG_INCLUDE_ROOT ${CMAKE_SOURCE_DIR}/src)
  endif()
  set(kind STATIC)
  if(ARG_SHARED)
    set(kind SHARED)
  endif()
  if(ARG_SOURCES)
    add_library(${name} ${kind} ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${ARG_INCLUDE_ROOT})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${ARG_INCLUDE_ROOT})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# varn_udp_plugin(<name> SOURCES <files...> [LIBS <targets...>] [ERROR_TEXT])
# A plug-in of the solid modeller: a shared library lib<name>.so over the plug-in glue
# (varn_udp) that exports the udp* entry points and nothing else. ERROR_TEXT exports
# udpErrorStr as well. The geometry kernel is not copied in: it is the process's one.
function(varn_udp_plugin name)
  cmake_parse_arguments(ARG "ERROR_TEXT" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE varn_udp ${ARG_LIBS})
  # The entry points live in the glue's archive: name them so that the linker takes them.
  set(entries udpInitialize)
  if(ARG_ERROR_TEXT)
    list(APPEND entries udpErrorStr)
  endif()
  foreach(entry ${entries})
    target_link_options(${name} PRIVATE "LINKER:--undefined=${entry}")
  endforeach()
  set(exports ${CMAKE_SOURCE_DIR}/cmake/udpExports.map)
  target_link_options(${name} PRIVATE "LINKER:--version-script=${exports}")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${exports})
endfunction()

# Time limit of one test case, in seconds: a deadlock fails instead of hanging CI.
set(VARN_TEST_TIMEOUT 300 CACHE STRING "Time limit of one test case, in seconds")

# varn_test(<name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <seconds>])
# Every GoogleTest case becomes its own ctest test, found when ctest runs (so building
# never runs a test program).
function(varn_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${VARN_TEST_TIMEOUT})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/test)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}
    EXTRA_ARGS --gtest_color=no
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()
