// output_Tecplot_LO: a lifting-operator field of a planar grid as one Tecplot file: the
// title line, the VARIABLES line (X, Y, then the state names) and per cell group one
// point-layout zone ("grid") sampled on the refined reference sub-mesh, whose sub-node
// values are, for each state component n, the sum over the cell's traces of
// (x_k[n]^2 + y_k[n]^2)^0.5: a sum of lengths, one per trace.
//
// Contract:
// - The field and its grid are only read; partitioned is accepted and ignored.
// - Failures: an unopenable file DeveloperException "output_Tecplot<PhysDim,TopoD2> -
//   Error opening file: <name>", nothing written; a name list neither empty nor of N names
//   AssertionException "(int) state_names.size() == N" after the coordinate names; a grid
//   cell group neither Triangle nor Quad DeveloperException "Error in
//   output_Tecplot(XField<PhysD2,TopoD2>): unknown topology\n"; the group and element
//   accessors their own assertions. What was written stays in the file, which is closed.
// - Runs on the caller's thread; keeps nothing between calls.
#ifndef VARN_FIELD_OUTPUT_TECPLOT_OUTPUT_TECPLOT_LO_H
#define VARN_FIELD_OUTPUT_TECPLOT_OUTPUT_TECPLOT_LO_H

#include <string>
#include <vector>

#include "Field/FieldLift.h"

namespace VARN
{

template<class PhysDim, class T>
void output_Tecplot_LO(const FieldLift<PhysDim, TopoD2, DLA::VectorS<2, T>>& lfld, const std::string& filename,
                       const std::vector<std::string>& state_names, bool partitioned);

#define VARN_OUTPUT_TECPLOT_LO_TYPES(X) \
  X(DLA::VectorS<1, double>)            \
  X(DLA::VectorS<2, double>)            \
  X(DLA::VectorS<3, double>)            \
  X(DLA::VectorS<4, double>)            \
  X(DLA::VectorS<5, double>)            \
  X(double)

#define VARN_OUTPUT_TECPLOT_LO_DECLARE(...)                                                                          \
  extern template void output_Tecplot_LO<PhysD2, __VA_ARGS__>(const FieldLift<PhysD2, TopoD2, DLA::VectorS<2, __VA_ARGS__>>&, \
                                                              const std::string&, const std::vector<std::string>&, bool);
VARN_OUTPUT_TECPLOT_LO_TYPES(VARN_OUTPUT_TECPLOT_LO_DECLARE)
#undef VARN_OUTPUT_TECPLOT_LO_DECLARE

} // namespace VARN

#endif // VARN_FIELD_OUTPUT_TECPLOT_OUTPUT_TECPLOT_LO_H
