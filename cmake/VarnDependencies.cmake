# Finds the outside libraries (installed by scripts/install-deps.sh) and publishes each
# as an imported target named dep::<name>.

find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)

find_package(Python3 3.11 REQUIRED COMPONENTS Development.Embed)
find_package(Boost 1.74 REQUIRED COMPONENTS python311 filesystem system)

pkg_check_modules(PETSC REQUIRED IMPORTED_TARGET PETSc)
# PETSc is an MPI build; its headers include mpi.h.
find_package(MPI REQUIRED COMPONENTS C)
add_library(dep_petsc INTERFACE)
target_link_libraries(dep_petsc INTERFACE PkgConfig::PETSC MPI::MPI_C)
pkg_check_modules(OPENBLAS REQUIRED IMPORTED_TARGET openblas)
pkg_check_modules(UDUNITS REQUIRED IMPORTED_TARGET udunits)
pkg_check_modules(LWS REQUIRED IMPORTED_TARGET libwebsockets)
find_package(ZLIB REQUIRED)

find_library(TETGEN_LIBRARY NAMES tet REQUIRED)
find_path(TETGEN_INCLUDE_DIR tetgen.h REQUIRED)
add_library(dep_tetgen INTERFACE)
target_link_libraries(dep_tetgen INTERFACE ${TETGEN_LIBRARY})
# tetgen.h selects its C++ interface only when TETLIBRARY is defined.
target_compile_definitions(dep_tetgen INTERFACE TETLIBRARY)
target_include_directories(dep_tetgen SYSTEM INTERFACE ${TETGEN_INCLUDE_DIR})

# METIS: the nested-dissection ordering registered into PETSc (32-bit indices, as PETSc's).
find_library(METIS_LIBRARY NAMES metis REQUIRED)
find_path(METIS_INCLUDE_DIR metis.h REQUIRED)
add_library(dep_metis INTERFACE)
target_link_libraries(dep_metis INTERFACE ${METIS_LIBRARY})
target_include_directories(dep_metis SYSTEM INTERFACE ${METIS_INCLUDE_DIR})

find_package(OpenCASCADE REQUIRED CONFIG)
add_library(dep_occt INTERFACE)
target_include_directories(dep_occt SYSTEM INTERFACE ${OpenCASCADE_INCLUDE_DIR})
target_link_libraries(dep_occt INTERFACE
  TKernel TKMath TKG2d TKG3d TKGeomBase TKBRep TKGeomAlgo TKTopAlgo TKPrim TKBO TKBool
  TKShHealing TKMesh TKOffset TKFillet TKFeat TKXSBase TKSTEP TKSTEPBase TKSTEPAttr
  TKSTEP209 TKIGES)

find_package(CGAL REQUIRED CONFIG)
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
