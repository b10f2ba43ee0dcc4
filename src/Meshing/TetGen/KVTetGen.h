// Kelvane::KVTetGen: the wake grid of a tessellated model meshed by TetGen: one Tet cell
// group, interior-trace groups (ordinary faces, then one per sheet face without
// "BCName"), one boundary-trace group per boundary model face (every face of every solid
// body, then every sheet face with "BCName"; wake faces have cells on both sides),
// boundary-frame groups along the Kutta edges ("Wake", ascending model edge) and the
// Trefftz edges ("Trefftz" without "Wake"), and the nodes of the wake sheets duplicated:
// the tets on the side of a sheet that its model face's normal points into use the
// duplicates, with the duplicate data and the Kutta maps of XField3D_Wake filled. The
// nodes are the tessellation's vertices under their own numbers, then TetGen's interior
// points, then the duplicates; the interior points, the tets and the interior traces are
// in the locality order of renumberForLocality, not in TetGen's.
//
// Contract: the constructor builds the whole grid, checked with checkGrid, or raises
// (TetGenException from TetGen, AssertionException from the checks, KelvaneException and
// KelvaneAttributeException from the kernel, XFieldException from the grid check,
// std::out_of_range "map::at" for a boundary face that is no surface triangle or a Kutta
// vertex without a duplicate); a failed construction releases everything. The
// tessellated model is only read, but makeTetGenModel adds "Wake" to solid nodes of its
// kernel model. Writes progress lines to standard output. Never changed afterwards.
#ifndef VARN_MESHING_TETGEN_KVTETGEN_H
#define VARN_MESHING_TETGEN_KVTETGEN_H

#include "Field/XField3D_Wake.h"
#include "Meshing/KVTess/KVTessModel.h"
#include "tools/Real.h"

namespace VARN
{
namespace Kelvane
{

class KVTetGen : public XField3D_Wake
{
public:
  // maxRadiusEdge and minDihedral (degrees) bound TetGen's quality refinement.
  KVTetGen(const KVTessModel& tess, Real maxRadiusEdge, Real minDihedral);
  ~KVTetGen() override;
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_TETGEN_KVTETGEN_H
