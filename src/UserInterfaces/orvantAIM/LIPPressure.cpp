// The transferred pressure coefficient on boundary-trace groups of a tetrahedral grid,
// and the grid's group number of a body's face.
#include "UserInterfaces/orvantAIM/LIPPressure.h"

#include <typeinfo>

#include "BasisFunction/TraceToCellRefCoord.h"
#include "Field/Element/ElementXFieldVolume.h"
#include "Field/FieldVolume_CG_Cell_impl.h"
#include "Topology/ElementTopology.h"
#include "tools/VARNException.h"

namespace VARN
{

// Walks the groups with one running position k and evaluates each triangle once, at its centroid,
// from the grid and potential elements of the tetrahedron on its left. U must not be zero, since
// its square divides the result.
void lipPressureCoefficients(const XField<PhysD3, TopoD3>& grid, const Field<PhysD3, TopoD3, Real>& phi,
                             const DLA::VectorS<3, Real>& U, double factor, double offset,
                             const std::vector<int>& groups, int npts, int rank, double* out)
{
  if (npts > 0 && rank > 0)
    for (int i = 0; i < npts * rank; i++) out[i] = 0;
  const double Q = 0.5 * (U[0] * U[0] + U[1] * U[1] + U[2] * U[2]);
  int k = 0;
  for (const int g : groups)
  {
    // The typed getter below needs a triangle group, so the kind is tested first; groups done
    // before a refused one keep their output.
    if (grid.getBoundaryTraceGroupBase(g).topoTypeID() != typeid(Triangle))
      VARN_DEVELOPER_EXCEPTION("Not implemented.");
    const auto& faces = grid.getBoundaryTraceGroup<Triangle>(g);
    const auto& xcells = grid.getCellGroup<Tet>(faces.getGroupLeft());
    const auto& qcells = phi.getCellGroupGlobal<Tet>(faces.getGroupLeft());
    ElementXField<PhysD3, TopoD3, Tet> xElem(xcells.basis());
    Element<Real, TopoD3, Tet> qElem(qcells.basis());
    DLA::VectorS<2, Real> centroid = {1.0 / 3.0, 1.0 / 3.0};
    for (int e = 0; e < faces.nElem(); e++)
    {
      const int L = faces.getElementLeft(e);
      xcells.getElement(xElem, L);
      qcells.getElement(qElem, L);
      DLA::VectorS<3, Real> cellRef;
      // The centroid is given in the triangle's own reference coordinates; the canonical trace
      // tells which face of the tetrahedron it is and how it is turned, which gives the same point
      // in the cell's coordinates.
      TraceToCellRefCoord<Triangle, TopoD3, Tet>::eval(faces.getCanonicalTraceLeft(e), centroid, cellRef);
      DLA::VectorS<3, Real> G;
      xElem.evalGradient(cellRef, qElem, G);
      const int ielem = k + e;
      VARN_ASSERT_MSG(ielem < npts, "ielem =%d, npts = %d", ielem, npts);
      const double GG = G[0] * G[0] + G[1] * G[1] + G[2] * G[2];
      const double GU = G[0] * U[0] + G[1] * U[1] + G[2] * U[2];
      // With Q = |U|^2 / 2 this equals 1 - |U + G|^2 / |U|^2. For U = (1,0,0) and G = (0.5,0,0),
      // GG = 0.25, GU = 0.5 and Q = 0.5 give -1.25, the same as 1 - 1.5^2.
      out[ielem] = ((-0.5 * GG) - GU) / Q * factor + offset;
    }
    k += faces.nElem();
  }
}

int lipTraceGroupOf(const std::vector<BodyFaceKinds>& bodies, int body, int face)
{
  if (body < 1 || body > static_cast<int>(bodies.size())) return -1;
  const BodyFaceKinds& target = bodies[static_cast<size_t>(body - 1)];
  if (target.type == KV_WIREBODY || face < 1 || face > static_cast<int>(target.named.size())) return -1;
  int solidFaces = 0, solidBefore = 0, namedBefore = 0;
  // The loop runs past the target body, because a sheet's groups start after the faces of all
  // solids, including solids later in the list.
  for (int b = 1; b <= static_cast<int>(bodies.size()); b++)
  {
    const BodyFaceKinds& each = bodies[static_cast<size_t>(b - 1)];
    if (each.type == KV_WIREBODY) continue;
    const int nFace = static_cast<int>(each.named.size());
    if (each.type == KV_SOLIDBODY)
    {
      solidFaces += nFace;
      if (b < body) solidBefore += nFace;
    }
    else if (b < body)
      for (bool named : each.named) namedBefore += named ? 1 : 0;
  }
  if (target.type == KV_SOLIDBODY) return solidBefore + face - 1;
  if (!target.named[static_cast<size_t>(face - 1)]) return -1;
  for (int f = 1; f < face; f++) namedBefore += target.named[static_cast<size_t>(f - 1)] ? 1 : 0;
  // With a sheet named {true, false, true} followed by a solid of 6 faces, sheet face 3 gets 6 + 1
  // = 7, while the solid's face 1 gets 0.
  return solidFaces + namedBefore;
}

std::vector<BodyFaceKinds> lipBodyFaceKinds(int nBody, const kvo* bodies)
{
  std::vector<BodyFaceKinds> kinds(static_cast<size_t>(nBody));
  for (int k = 0; k < nBody; k++)
  {
    int oclass = 0, mtype = 0;
    kvo top = nullptr, prev = nullptr, next = nullptr;
    // A body that cannot be read keeps type 0 and no faces: later bodies stay at their list
    // positions, it adds nothing to the counts, and lipTraceGroupOf gives -1 for it.
    if (KV_getInfo(bodies[k], &oclass, &mtype, &top, &prev, &next) != 0) continue;
    kinds[static_cast<size_t>(k)].type = mtype;
    int n = 0;
    kvo* faces = nullptr;
    if (mtype == KV_WIREBODY || KV_getBodyTopos(bodies[k], nullptr, KV_FACE, &n, &faces) != 0) continue;
    for (int f = 0; f < n; f++)
    {
      int atype = 0, len = 0;
      const int* ints = nullptr;
      const double* reals = nullptr;
      const char* text = nullptr;
      kinds[static_cast<size_t>(k)].named.push_back(
          KV_attributeRet(faces[f], "BCName", &atype, &len, &ints, &reals, &text) == 0);
    }
    KV_free(faces);
  }
  return kinds;
}

} // namespace VARN
