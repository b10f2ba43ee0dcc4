# Finds the outside libraries (installed by scripts/install-deps.sh) and publishes each
# as an imported target named dep::<name>.
#
# The build is made for Debian 12 (bookworm): the versions asked for here (Python 3.11 and
# Boost's python311, TetGen 1.5) are that release's. A library
# that is missing stops the configure step with the Debian package that provides it.

# Stops the configure step: `what` is missing; `package` is the Debian 12 package that
# provides it.
function(varn_missing what package)
  message(FATAL_ERROR
    "VARN needs ${what}, which was not found: on Debian 12 (bookworm) it is the package "
    "${package}, which scripts/install-deps.sh installs. The build is made for Debian 12; "
    "on another system, install the same library version by hand or build on Debian 12.")
endfunction()

find_package(PkgConfig QUIET)
if(NOT PKG_CONFIG_FOUND)
  varn_missing("pkg-config" "pkg-config")
endif()
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  varn_missing("GoogleTest" "libgtest-dev and libgmock-dev")
endif()
find_package(Threads REQUIRED)

find_package(Python3 3.11 QUIET COMPONENTS Development.Embed)
if(NOT Python3_FOUND)
  varn_missing("Python 3.11 with its development files" "python3-dev (Python 3.11)")
endif()
find_package(Boost 1.74 QUIET COMPONENTS python311 filesystem system)
if(NOT Boost_FOUND)
  varn_missing("Boost 1.74 or later with Boost.Python for Python 3.11 (boost_python311), Boost.Filesystem and Boost.System"
    "libboost-python-dev, libboost-filesystem-dev, libboost-system-dev and libboost-dev")
endif()

# pkg-config modules: variable prefix, module, what, package.
foreach(entry
    "PETSC|PETSc|PETSc|petsc-dev and libpetsc-real-dev"
    "OPENBLAS|openblas|OpenBLAS|libopenblas-dev"
    "UDUNITS|udunits|UDUNITS-2|libudunits2-dev"
    "LWS|libwebsockets|libwebsockets 4|libwebsockets-dev")
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 prefix)
  list(GET fields 1 module)
  list(GET fields 2 what)
  list(GET fields 3 package)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module})
  if(NOT ${prefix}_FOUND)
    varn_missing("${what}" "${package}")
  endif()
endforeach()

# PETSc is an MPI build; its headers include mpi.h.
find_package(MPI QUIET COMPONENTS C)
if(NOT MPI_C_FOUND)
  varn_missing("MPI for C (Open MPI, as PETSc's build uses)" "petsc-dev (it brings libopenmpi-dev)")
endif()
add_library(dep_petsc INTERFACE)
target_link_libraries(dep_petsc INTERFACE PkgConfig::PETSC MPI::MPI_C)
find_package(ZLIB QUIET)
if(NOT ZLIB_FOUND)
  varn_missing("zlib" "zlib1g-dev")
endif()

find_library(TETGEN_LIBRARY NAMES tet)
find_path(TETGEN_INCLUDE_DIR tetgen.h)
if(NOT TETGEN_LIBRARY OR NOT TETGEN_INCLUDE_DIR)
  varn_missing("TetGen 1.5 (libtet and tetgen.h)" "libtet1.5-dev")
endif()
add_library(dep_tetgen INTERFACE)
target_link_libraries(dep_tetgen INTERFACE ${TETGEN_LIBRARY})
# tetgen.h selects its C++ interface only when TETLIBRARY is defined.
target_compile_definitions(dep_tetgen INTERFACE TETLIBRARY)
target_include_directories(dep_tetgen SYSTEM INTERFACE ${TETGEN_INCLUDE_DIR})

# METIS: the nested-dissection ordering registered into PETSc (32-bit indices, as PETSc's).
find_library(METIS_LIBRARY NAMES metis)
find_path(METIS_INCLUDE_DIR metis.h)
if(NOT METIS_LIBRARY OR NOT METIS_INCLUDE_DIR)
  varn_missing("METIS (libmetis and metis.h)" "libmetis-dev")
endif()
add_library(dep_metis INTERFACE)
target_link_libraries(dep_metis INTERFACE ${METIS_LIBRARY})
target_include_directories(dep_metis SYSTEM INTERFACE ${METIS_INCLUDE_DIR})

find_package(OpenCASCADE QUIET CONFIG)
if(NOT OpenCASCADE_FOUND)
  varn_missing("OpenCASCADE (its foundation, modelling and data-exchange libraries)"
    "libocct-foundation-dev, libocct-modeling-data-dev, libocct-modeling-algorithms-dev, libocct-data-exchange-dev and libtbb-dev")
endif()
add_library(dep_occt INTERFACE)
target_include_directories(dep_occt SYSTEM INTERFACE ${OpenCASCADE_INCLUDE_DIR})
target_link_libraries(dep_occt INTERFACE
  TKernel TKMath TKG2d TKG3d TKGeomBase TKBRep TKGeomAlgo TKTopAlgo TKPrim TKBO TKBool
  TKShHealing TKMesh TKOffset TKFillet TKFeat TKXSBase TKSTEP TKSTEPBase TKSTEPAttr
  TKSTEP209 TKIGES)

find_package(CGAL QUIET CONFIG)
if(NOT CGAL_FOUND)
  varn_missing("CGAL" "libcgal-dev")
endif()
add_library(dep_cgal INTERFACE)
target_link_libraries(dep_cgal INTERFACE CGAL::CGAL)

add_library(dep_python INTERFACE)
target_link_libraries(dep_python INTERFACE Boost::python311 Python3::Python)

add_library(dep::petsc ALIAS dep_petsc)
add_library(dep::openblas ALIAS PkgConfig::OPENBLAS)
add_library(dep::udunits ALIAS PkgConfig::UDUNITS)
add_library(dep::websockets ALIAS PkgConfig::LWS)
add_library(dep::zlib ALIAS ZLIB::ZLIB)
add_library(dep::tetgen ALIAS dep_tetgen)
add_library(dep::metis ALIAS dep_metis)
add_library(dep::occt ALIAS dep_occt)
add_library(dep::python ALIAS dep_python)
add_library(dep::cgal ALIAS dep_cgal)
add_library(dep::boost_filesystem ALIAS Boost::filesystem)
