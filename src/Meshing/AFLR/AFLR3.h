// AFLR3: the wake grid of a tessellated model meshed by the AFLR kit's volume generator
// (first constructor): one Tet cell group, interior-trace groups (ordinary faces, then
// one per sheet face without "BCName"), one boundary-trace group per boundary model face (every face of every
// solid body, then every sheet face with "BCName"; wake faces have cells on both sides),
// boundary-frame groups along the Kutta edges ("Wake", ascending model edge) and the
// Trefftz edges ("Trefftz" without "Wake"), and the nodes of the wake sheets duplicated
// on the side of each sheet that its model face's normal points into. The nodes are the
// tessellation's vertices under their own numbers, then the kit's interior points, then
// the duplicates; the interior points, the tets and the interior traces are in the
// locality order of renumberForLocality, not in the kit's.
//
// Contract: the constructor builds the whole grid, checked with checkGrid, or raises:
// AssertionException "Error_Flag == 0" when a kit call fails, the builder's assertions,
// KelvaneException or KelvaneAttributeException from the kernel, the grid check's
// exceptions, std::out_of_range "map::at" for a boundary face that is no surface triangle
// or a Kutta vertex without a duplicate. Every kit array is released before the
// constructor returns, normally or by an exception. The tessellated model is only read,
// except that "Wake" is added to the solid nodes that end a Kutta edge (unless they end a
// free, non-floating sheet edge). Progress lines go to standard output ("Adding " C
// " tet centers", "Trefftz Frames (" R ") : " with the Trefftz frame numbers). Never
// changed afterwards; build from one thread at a time (the kit keeps process state).
//
// The grid regenerated from a metric field: the field's grid is the background (every
// cell group Tet and linear, the field linear: AssertionException with the condition
// otherwise, before the kit runs); the kit fills the background's boundary triangles, on
// their own node numbering (the boundary nodes in ascending order, the grid's first
// nodes), with tets sized by the metric ("-met3", "cdfn=0.65"). The result has no wake:
// one Tet cell group, one interior-trace group, one boundary-trace group per boundary
// group of the background, whose elements are its triangles in the kit's face order; no
// duplicates, no frames. The field and its grid are only read. Failures as above
// ("Error_Flag == 0", the count checks "itri == Number_of_Surf_Trias" and "itet ==
// Number_of_BG_Vol_Tets", the builders' and the grid check's exceptions).
//
// AFLR3Params: the front end's options, "FilenameBase" (default "tmp/"); checkInputs
// refuses any other key (UnknownInputsException).
#ifndef VARN_MESHING_AFLR_AFLR3_H
#define VARN_MESHING_AFLR_AFLR3_H

#include "Field/FieldVolume_CG_Cell.h"
#include "Field/XField3D_Wake.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "Meshing/KVTess/KVTessModel.h"
#include "Python/Parameter.h"
#include "Python/PyDict.h"

namespace VARN
{

class AFLR3 : public XField3D_Wake
{
public:
  explicit AFLR3(const Kelvane::KVTessModel& tess);
  explicit AFLR3(const Field_CG_Cell<PhysD3, TopoD3, DLA::MatrixSymS<3, double>>& metric);
  ~AFLR3() override;
};

struct AFLR3Params
{
  const ParameterString FilenameBase{"FilenameBase", "tmp/", "Default filepath prefix for generated files"};

  static void checkInputs(PyDict d);
  static const AFLR3Params params;
};

} // namespace VARN

#endif // VARN_MESHING_AFLR_AFLR3_H
