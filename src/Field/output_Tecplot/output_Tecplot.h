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
//     Error opening file: <name>" (volume fields), nothing written;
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

namespace VARN
{

// Volume fields, T double or DLA::VectorS<N, double> with N from 1 to 7.
template<class T>
void output_Tecplot(const Field<PhysD3, TopoD3, T>& qfld, const std::string& filename,
                    const std::vector<std::string>& state_names, bool partitioned);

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
