// output_Tecplot on solution fields: one Tecplot ASCII file per call with the title
// line, the VARIABLES line (coordinates, then the state names) and point-layout zones
// sampled on refined reference sub-meshes: one zone per cell group of the field (titled
// "grid"), then one per boundary-trace group of the grid ("Boundary <index>") with the
// values of the cells on the left of its traces.
//
// Contract:
// - The field and its grid are only read. state_names is empty (names q1 .. qN) or holds
//   one name per component of T; partitioned never changes the output.
// - Every failure is an exception of the framework, raised where it is found; the text
//   written before stays in the file, which is closed:
//   - the file cannot be opened: DeveloperException "output_Tecplot<PhysD3,TopoD3> -
//     Error opening file: <name>" (volume fields; the others below), nothing written;
//   - a name list of the wrong length: AssertionException "(int) state_names.size() ==
//     N", after the coordinate names;
//   - a cell group neither Tet nor Hex, a boundary-trace group neither Triangle nor Quad,
//     or a Triangle (Quad) group whose left cells are not Tet (Hex): DeveloperException
//     "Unknown topology";
//   - a field without cell groups on more than one process: AssertionException with the
//     detail "Pure trace fields cannot be written in parallel yet", after the boundary
//     zones;
//   - the group and element accessors: their own assertions.
// - Runs on the caller's thread; keeps nothing between calls.
#ifndef VARN_FIELD_OUTPUT_TECPLOT_OUTPUT_TECPLOT_H
#define VARN_FIELD_OUTPUT_TECPLOT_OUTPUT_TECPLOT_H

#include <string>
#include <vector>

#include "Field/Field.h"
#include "Field/XField.h"

namespace VARN
{

// Volume fields, T double or DLA::VectorS<N, double> with N from 1 to 7.
template<class T>
void output_Tecplot(const Field<PhysD3, TopoD3, T>& qfld, const std::string& filename,
                    const std::vector<std::string>& state_names, bool partitioned);

// Area fields (Triangle and Quad cells, Line boundary traces) in the plane or on a surface
// in space, for the pairs of VARN_OUTPUT_TECPLOT_AREA_TYPES. Opening message
// "output_Tecplot<PhysDim,TopoD2> - Error opening file: <name>"; a cell group neither
// Triangle nor Quad or a boundary group not of Line traces "Error in
// output_Tecplot(XField<PhysD2,TopoD2>): unknown topology\n"; left cells neither
// Triangle nor Quad "Unknown topology".
template<class PhysDim, class T>
void output_Tecplot(const Field<PhysDim, TopoD2, T>& qfld, const std::string& filename,
                    const std::vector<std::string>& state_names, bool partitioned);

// Line fields on the line or in the plane, cell zones only, for the pairs of
// VARN_OUTPUT_TECPLOT_LINE_TYPES. Opening message "output_Tecplot<PhysDim,TopoD1> - Error
// opening file: <name>"; a cell group not of Line elements "Error in
// output_Tecplot(XField<PhysD1,TopoD1>): unknown topology\n".
template<class PhysDim, class T>
void output_Tecplot(const Field<PhysDim, TopoD1, T>& qfld, const std::string& filename,
                    const std::vector<std::string>& state_names, bool partitioned);

#define VARN_OUTPUT_TECPLOT_AREA_TYPES(X) \
  X(PhysD2, DLA::VectorS<1, double>)      \
  X(PhysD2, DLA::VectorS<2, double>)      \
  X(PhysD2, DLA::VectorS<3, double>)      \
  X(PhysD2, DLA::VectorS<4, double>)      \
  X(PhysD2, DLA::VectorS<5, double>)      \
  X(PhysD2, DLA::VectorS<6, double>)      \
  X(PhysD2, double)                       \
  X(PhysD3, DLA::VectorS<1, double>)      \
  X(PhysD3, double)

#define VARN_OUTPUT_TECPLOT_LINE_TYPES(X) \
  X(PhysD1, DLA::VectorS<1, double>)      \
  X(PhysD1, DLA::VectorS<2, double>)      \
  X(PhysD1, DLA::VectorS<3, double>)      \
  X(PhysD1, DLA::VectorS<4, double>)      \
  X(PhysD1, DLA::VectorS<5, double>)      \
  X(PhysD1, double)                       \
  X(PhysD2, DLA::VectorS<1, double>)      \
  X(PhysD2, DLA::VectorS<2, double>)      \
  X(PhysD2, DLA::VectorS<3, double>)      \
  X(PhysD2, DLA::VectorS<4, double>)      \
  X(PhysD2, DLA::VectorS<6, double>)      \
  X(PhysD2, DLA::VectorS<8, double>)      \
  X(PhysD2, DLA::VectorS<20, double>)     \
  X(PhysD2, DLA::VectorS<22, double>)     \
  X(PhysD2, double)

#define VARN_OUTPUT_TECPLOT_AREALINE_DECLARE(TopoDim, PhysDim, ...)                                           \
  extern template void output_Tecplot<PhysDim, __VA_ARGS__>(const Field<PhysDim, TopoDim, __VA_ARGS__>&,      \
                                                            const std::string&, const std::vector<std::string>&, bool);
#define VARN_OUTPUT_TECPLOT_AREA_DECLARE(...) VARN_OUTPUT_TECPLOT_AREALINE_DECLARE(TopoD2, __VA_ARGS__)
#define VARN_OUTPUT_TECPLOT_LINE_DECLARE(...) VARN_OUTPUT_TECPLOT_AREALINE_DECLARE(TopoD1, __VA_ARGS__)
VARN_OUTPUT_TECPLOT_AREA_TYPES(VARN_OUTPUT_TECPLOT_AREA_DECLARE)
VARN_OUTPUT_TECPLOT_LINE_TYPES(VARN_OUTPUT_TECPLOT_LINE_DECLARE)
#undef VARN_OUTPUT_TECPLOT_AREA_DECLARE
#undef VARN_OUTPUT_TECPLOT_LINE_DECLARE
#undef VARN_OUTPUT_TECPLOT_AREALINE_DECLARE

// Grids: every node with its coordinates, native index and node rank (the smallest rank
// of the cells holding it), every group as a zone of its elements' ranks and corner
// nodes. Zones: the cell groups ("grid"), then the interior-trace groups ("Interior i",
// planar grids only), the boundary-trace groups ("Boundary i") and the ghost
// boundary-trace groups ("Ghost i"; none on line grids); a one-dimensional grid in the
// plane writes its cell zones only, a line grid draws a node trace as a segment from the
// node to itself. The first zone written holds the nodal blocks, the others share them.
// A group of a topology the grid does not have raises DeveloperException "Error in
// output_Tecplot(XField<PhysDk,TopoDm>): unknown topology\n" (cell groups are all
// tested before any zone); a node that no cell holds stops the node-rank block with
// std::out_of_range.
void output_Tecplot(const XField<PhysD1, TopoD1>& xfld, const std::string& filename);
void output_Tecplot(const XField<PhysD2, TopoD1>& xfld, const std::string& filename);
void output_Tecplot(const XField<PhysD2, TopoD2>& xfld, const std::string& filename);
void output_Tecplot(const XField<PhysD3, TopoD3>& xfld, const std::string& filename);

#define VARN_OUTPUT_TECPLOT_VOLUME_TYPES(X) \
  X(double)                                 \
  X(DLA::VectorS<1, double>)                \
  X(DLA::VectorS<2, double>)                \
  X(DLA::VectorS<3, double>)                \
  X(DLA::VectorS<4, double>)                \
  X(DLA::VectorS<5, double>)                \
  X(DLA::VectorS<6, double>)                \
  X(DLA::VectorS<7, double>)

#define VARN_OUTPUT_TECPLOT_VOLUME_DECLARE(...)                                                   \
  extern template void output_Tecplot<__VA_ARGS__>(const Field<PhysD3, TopoD3, __VA_ARGS__>&,    \
                                                   const std::string&, const std::vector<std::string>&, bool);
VARN_OUTPUT_TECPLOT_VOLUME_TYPES(VARN_OUTPUT_TECPLOT_VOLUME_DECLARE)
#undef VARN_OUTPUT_TECPLOT_VOLUME_DECLARE

} // namespace VARN

#endif // VARN_FIELD_OUTPUT_TECPLOT_OUTPUT_TECPLOT_H
