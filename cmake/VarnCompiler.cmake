# Compiler settings shared by every target: warnings, a fixed floating-point order,
# checks kept in release builds, relative source paths and ccache.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# Several kernels are bit-exact: every product and sum is rounded on its own, and the
# compiler may neither fuse nor reassociate.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)

# Checks stay active in release builds: never define NDEBUG.
foreach(cfg RELEASE RELWITHDEBINFO MINSIZEREL)
  string(REPLACE "-DNDEBUG" "" CMAKE_CXX_FLAGS_${cfg} "${CMAKE_CXX_FLAGS_${cfg}}")
  string(REPLACE "-DNDEBUG" "" CMAKE_C_FLAGS_${cfg} "${CMAKE_C_FLAGS_${cfg}}")
endforeach()

# __FILE__ is relative to the source root, so that messages do not depend on the
# checkout location and a fresh clone still hits the compiler cache.
add_compile_options(-fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)
# A compiler cache that shares its entries between checkouts (ccache's base_dir) names the
# sources relative to the build tree (../src/...): that prefix is mapped to the root too.
file(RELATIVE_PATH VARN_SOURCE_FROM_BUILD ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
string(REGEX REPLACE "/$" "" VARN_SOURCE_FROM_BUILD "${VARN_SOURCE_FROM_BUILD}")
if(VARN_SOURCE_FROM_BUILD)
  add_compile_options(-fmacro-prefix-map=${VARN_SOURCE_FROM_BUILD}/=)
endif()

# Executables export their symbols, so that call-stack reports name their frames.
set(CMAKE_ENABLE_EXPORTS ON)

# The test programs' own code (GoogleTest's macros, tables of cases, small fixtures) runs
# little and compiles most: an optimised build compiles it at -O1 (varn_test), about half
# as long as at the release level. The code under test keeps the release level.
set(VARN_TEST_OPTIMIZE -O1 CACHE STRING "Optimisation level of the test programs in an optimised build")

# Sanitized builds (scripts/test.sh --sanitize): VARN_SANITIZE lists the sanitizers, as
# -fsanitize takes them ("address,undefined"; "thread" for a separate thread run). Every
# finding of the undefined-behaviour sanitizer ends the program, so it fails its test.
set(VARN_SANITIZE "" CACHE STRING "Sanitizers to build with (-fsanitize list); empty for none")
if(VARN_SANITIZE)
  add_compile_options(-fsanitize=${VARN_SANITIZE} -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=${VARN_SANITIZE})
  # Code that unloads libraries keeps them mapped in these builds (RTLD_NODELETE): what an
  # unloaded library's globals still point to would otherwise count as leaked, and the
  # leak checker could no longer name the code that allocated it.
  add_compile_definitions(VARN_SANITIZED)
  # The sanitized build is there to check the code, not to be fast: instrumented code
  # compiles about half again as fast at -O1 as at the release level, and twice as fast
  # again without optimisation. The framework's numerics (src/), which run most of the
  # suite's time and take half as long again at -O1, keep -O2 (the top-level list of
  # folders sets it).
  set(VARN_SANITIZE_OPTIMIZE -O1 CACHE STRING "Optimisation level of a sanitized build")
  set(VARN_SANITIZE_NUMERICS_OPTIMIZE -O2 CACHE STRING "Optimisation level of src/ in a sanitized build")
  foreach(lang C CXX)
    foreach(cfg RELEASE RELWITHDEBINFO MINSIZEREL)
      string(REGEX REPLACE "(^| )-O[0-9sgz]*" "" CMAKE_${lang}_FLAGS_${cfg} "${CMAKE_${lang}_FLAGS_${cfg}}")
    endforeach()
  endforeach()
  add_compile_options(${VARN_SANITIZE_OPTIMIZE})
  # The test programs' own code (GoogleTest's macros, tables of cases, small fixtures) runs
  # little and compiles most: it is built without optimisation (varn_test).
  set(VARN_SANITIZE_TEST_OPTIMIZE -O0 CACHE STRING "Optimisation level of the test programs in a sanitized build")
  if(VARN_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
    add_link_options(-fno-sanitize-recover=undefined)
  endif()
endif()
