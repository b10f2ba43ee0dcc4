// The pressure coefficient that the potential-flow module transfers, evaluated on
// boundary-trace groups of a tetrahedral grid from a potential field, and the grid group
// that holds a face of a body of the framework's body list.
//
// Contract:
//  - lipPressureCoefficients: for each group in `groups`, in order, and each triangle e
//    of it, output position k + e (k the triangles of the groups before) receives
//    Cp x factor + offset, Cp = 1 - |U + G|^2 / |U|^2 with G the gradient of the
//    potential at the triangle's centroid, taken in its left cell.  When npts and rank
//    are positive all npts x rank entries are first set to 0.  Throws AssertionException
//    for a group the grid does not hold, "ielem < npts" when the triangles outnumber
//    npts (what was written stays), DeveloperException "Not implemented." for a group
//    that is not made of triangles.
//  - lipTraceGroupOf: the grids number their boundary-trace groups over every face of
//    every solid body in list order, then over the faces of sheet and face bodies that
//    carry "BCName"; wire bodies have none.  Gives the 0-based group of face `face` of
//    body `body` (both 1-based), or -1 when that face has no group.
#ifndef USERINTERFACES_ORVANTAIM_LIPPRESSURE_H
#define USERINTERFACES_ORVANTAIM_LIPPRESSURE_H

#include <vector>

#include "Field/Field.h"
#include "Field/XField.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "kelvane/kelvane.h"

namespace VARN
{

void lipPressureCoefficients(const XField<PhysD3, TopoD3>& grid, const Field<PhysD3, TopoD3, Real>& phi,
                             const DLA::VectorS<3, Real>& U, double factor, double offset,
                             const std::vector<int>& groups, int npts, int rank, double* out);

// What the group numbering needs of one body: its kind (KV_SOLIDBODY, KV_SHEETBODY,
// KV_FACEBODY or KV_WIREBODY) and, per face, whether it carries "BCName".
struct BodyFaceKinds
{
  int type = 0;
  std::vector<bool> named;
};

int lipTraceGroupOf(const std::vector<BodyFaceKinds>& bodies, int body, int face);

// The kinds of the first nBody bodies of a body list, read from the kernel.
std::vector<BodyFaceKinds> lipBodyFaceKinds(int nBody, const kvo* bodies);

} // namespace VARN

#endif
