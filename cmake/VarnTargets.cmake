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

# Time limit of one test case, in seconds: a deadlock fails instead of hanging CI. The
# sanitizers slow the heaviest cases (the sample wing's analysis, the blade build, the
# mutation tests of the model readers) to minutes on a loaded machine, so a sanitized
# build allows four times as long.
if(VARN_SANITIZE)
  set(timeout_default 1200)
else()
  set(timeout_default 300)
endif()
set(VARN_TEST_TIMEOUT ${timeout_default} CACHE STRING "Time limit of one test case, in seconds")

# Files of a test program compiled together in one batch (0: the whole program at once).
set(VARN_TEST_UNITY_BATCH 8 CACHE STRING "Files of a test program compiled as one unit")

# varn_test(<name> SOURCES <files...> [LIBS <targets...>] [TIMEOUT <seconds>] [COST <n>]
#           [FULL_STACKS])
# Every GoogleTest case becomes its own ctest test, found when ctest runs (so building
# never runs a test program). COST, about the seconds of the program's slowest case in a
# sanitized build, makes ctest start its cases first: a run without the times of an
# earlier one (a fresh clone, as in CI) then does not end on a few long cases alone.
#
# In a sanitized build ctest runs a program's cases with their allocation stacks recorded
# through frame pointers, several times as fast as the full unwinding that scripts/test.sh
# asks for. FULL_STACKS keeps the full unwinding: for programs that start third-party
# libraries whose leaks scripts/lsan.supp lets pass by a function deep in the stack (Open
# MPI, PETSc, OpenCASCADE's exchange readers, libwebsockets), which frame pointers cannot
# reach through those libraries' frames.
function(varn_test name)
  cmake_parse_arguments(ARG "FULL_STACKS" "TIMEOUT;COST" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${VARN_TEST_TIMEOUT})
  endif()
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # A test program's files are compiled in batches, so that one compiler run reads
  # GoogleTest and the headers its files share once for several files.
  set_target_properties(${name} PROPERTIES
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VARN_TEST_UNITY_BATCH})
  # A batch includes its files, so GCC takes a fixture of a file's anonymous namespace for
  # a type of an included header and warns about every case derived from it: in a batch
  # that warning says nothing.
  target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  foreach(source ${ARG_SOURCES})
    get_filename_component(path ${source} ABSOLUTE)
    file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${path})
    if(path IN_LIST VARN_TEST_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/test)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  if(VARN_SANITIZE)
    target_compile_options(${name} PRIVATE ${VARN_SANITIZE_TEST_OPTIMIZE})
  else()
    target_compile_options(${name} PRIVATE ${VARN_TEST_OPTIMIZE})
  endif()
  set(stacks)
  if(VARN_SANITIZE AND NOT ARG_FULL_STACKS)
    set(stacks ENVIRONMENT_MODIFICATION ASAN_OPTIONS=string_append::fast_unwind_on_malloc=1)
  endif()
  gtest_discover_tests(${name}
    EXTRA_ARGS --gtest_color=no
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST ${ARG_COST} ${stacks}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()
