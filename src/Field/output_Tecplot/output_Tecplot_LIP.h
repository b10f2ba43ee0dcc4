// output_Tecplot_LIP: the potential-flow solution file: the grid's node coordinates and
// the perturbation potential at the nodes, and per cell and per boundary face the total
// velocity U + grad(phi) and the pressure coefficient, in Tecplot block layout.
//
// Contract:
// - Reads only the free-stream vector U of the PDE and the order-1 continuous solution
//   field qfld with exactly one cell group (else AssertionException "ngroup == 1"); the
//   grid is qfld's. Nothing is changed.
// - Zones: the cell zone of the grid's cell group 0 ("grid"), then for every
//   boundary-trace group i the zone "Boundary L i" of its left cells and, when its right
//   cell group is 0 or more, "Boundary R i". Velocity and pressure coefficient are taken
//   at the cell centroid, and for a face at the centre of that face in its cell. The
//   first zone written carries the nodal blocks X, Y, Z, phi; every later zone shares
//   them from zone 1. The potential of grid node n is the solution value that the
//   solution element's node DOF map gives for the grid element's node n; a node that no
//   element of cell group 0 holds gets 0.
// - Failures raise the framework's exceptions: an unopenable file DeveloperException
//   "output_Tecplot_LIP - Error opening file: <name>" before anything is written; a cell
//   group 0 neither Tet nor Hex "Error in output_Tecplot_LIP(XField<PhysD3,TopoD3>):
//   unknown topology\n"; a boundary-trace group neither Triangle nor Quad "Error in
//   output_Tecplot_LIP<TopoD3>::integrate: unknown trace topology\n"; group and element
//   accessors their own assertions. What was written stays in the file, which is closed.
// - Runs on the caller's thread; keeps nothing between calls.
#ifndef VARN_FIELD_OUTPUT_TECPLOT_OUTPUT_TECPLOT_LIP_H
#define VARN_FIELD_OUTPUT_TECPLOT_OUTPUT_TECPLOT_LIP_H

#include <string>

#include "Field/Field.h"
#include "pde/FullPotential/PDELinearizedIncompressiblePotential3D.h"

namespace VARN
{

void output_Tecplot_LIP(const PDELinearizedIncompressiblePotential3D<double>& pde,
                        const Field<PhysD3, TopoD3, double>& qfld, const std::string& filename);

} // namespace VARN

#endif // VARN_FIELD_OUTPUT_TECPLOT_OUTPUT_TECPLOT_LIP_H
