// Wrapping, making and evaluating kernel faces.
#include "Meshing/Kelvane/KVFace.h"

#include <cmath>

#include "Meshing/Kelvane/KVPlane.h"
#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

namespace
{

// Loop handles and senses of a list, in list order.
template<class LoopList>
void loopArrays(const LoopList& loops, std::vector<kvo>& handles, std::vector<int>& senses)
{
  // Both arrays grow together, so entry i of senses belongs to entry i of handles when they are
  // passed to make().
  for (const auto& loop : loops)
  {
    handles.push_back(loop.obj());
    senses.push_back(loop.sense);
  }
}

// Shared by both getLoops() methods. Only the child handles are wrapped; the senses the kernel
// returns with them are not passed on to the caller.
template<int Dim>
std::vector<KVLoop<Dim>> faceLoops(kvo face)
{
  kvo geom = nullptr;
  int oclass = 0, mtype = 0, nchild = 0;
  double reals[4] = {0, 0, 0, 0};
  kvo* children = nullptr;
  int* senses = nullptr;
  checkStatus(KV_getTopology(face, &geom, &oclass, &mtype, reals, &nchild, &children, &senses));
  VARN_ASSERT(oclass == 23);
  std::vector<KVLoop<Dim>> loops;
  for (int i = 0; i < nchild; ++i)
    loops.emplace_back(KVObject(children[i]));
  loops.shrink_to_fit();
  return loops;
}
} // namespace

KVFaceBase::KVFaceBase(const KVObject& object) : KVTopologyBase(object), uRange_(0.0), vRange_(0.0)
{
  kvo geom = nullptr;
  int oclass = 0, mtype = 0, nchild = 0;
  double reals[4] = {0, 0, 0, 0};
  kvo* children = nullptr;
  int* senses = nullptr;
  checkStatus(KV_getTopology(obj_, &geom, &oclass, &mtype, reals, &nchild, &children, &senses));
  // The class is checked before reals is read as parameter limits, u in the first pair and v in
  // the second.
  VARN_ASSERT(oclass == 23);
  uRange_ = {reals[0], reals[1]};
  vRange_ = {reals[2], reals[3]};
}

KVFaceBase::KVFaceBase(const KVContext& context) : KVTopologyBase(context), uRange_(0.0), vRange_(0.0)
{
}

// The ranges are read through the copied handle instead of being taken from face, so copying makes
// a kernel call and can raise.
KVFaceBase::KVFaceBase(const KVFaceBase& face) : KVTopologyBase(face), uRange_(0.0), vRange_(0.0)
{
  setRanges();
}

KVFaceBase& KVFaceBase::operator=(const KVFaceBase& face)
{
  // The base must take the new handle first, because setRanges() asks the kernel about obj_; in
  // the other order it would read the ranges of the previous face.
  KVTopologyBase::operator=(face);
  setRanges();
  return *this;
}

void KVFaceBase::setRanges()
{
  double range[4] = {0, 0, 0, 0};
  int periodic = 0;
  // The status is checked before either member is written, so a failed call leaves the old ranges
  // in place.
  checkStatus(KV_getRange(obj_, range, &periodic));
  uRange_ = {range[0], range[1]};
  vRange_ = {range[2], range[3]};
}

Real KVFaceBase::getArea() const
{
  double area = 0;
  checkStatus(KV_getArea(obj_, nullptr, &area));
  return area;
}

bool KVFaceBase::inFace(const ParamCoord& uv) const
{
  const double p[2] = {uv[0], uv[1]};
  // Only a status of exactly 0 counts as inside; any other value, positive or negative, gives
  // false without going through checkStatus.
  return KV_inFace(obj_, p) == 0;
}

bool KVFaceBase::isGeomType(int type) const
{
  kvo geom = nullptr;
  int oclass = 0, mtype = 0, nchild = 0;
  double reals[4] = {0, 0, 0, 0};
  kvo* children = nullptr;
  int* senses = nullptr;
  checkStatus(KV_getTopology(obj_, &geom, &oclass, &mtype, reals, &nchild, &children, &senses));
  // A face without a surface matches no type, and the query below needs a geometry handle.
  if (geom == nullptr)
    return false;
  kvo top = nullptr, prev = nullptr, next = nullptr;
  // This call overwrites oclass and mtype, which held the face's own values until now, so the
  // comparison below is with the surface's type and not the face's.
  checkStatus(KV_getInfo(geom, &oclass, &mtype, &top, &prev, &next));
  VARN_ASSERT(oclass == 12);
  return mtype == type;
}

// Layout of result as the callers read it: 0 to 2 the position, 3 to 5 the derivative in u, 6 to 8
// the derivative in v. Entries 9 to 17 are not read in this class.
void KVFaceBase::evaluate(const ParamCoord& uv, double (&result)[18]) const
{
  const double p[2] = {uv[0], uv[1]};
  checkStatus(KV_evaluate(obj_, p, result));
}

void KVFaceBase::make(kvo surface, int n, const kvo* loops, const int* senses, int type)
{
  // No limits are passed, as the loops bound the face. An empty list is handed over as null
  // pointers, since data() of an empty vector need not be null.
  checkStatus(KV_makeTopology(context_, surface, KV_FACE, type, nullptr, n, n == 0 ? nullptr : loops,
                          n == 0 ? nullptr : senses, &obj_));
  // Has to follow the kernel call, which is what sets obj_.
  setRanges();
}

// ---------------------------------------------------------------------------
KVFace<2>::KVFace(const KVContext& context, const KVSense<KVLoop<2>>& loop, int type)
  : KVFaceBase(context)
{
  const KVPlane<2> plane(context);
  // The kernel takes arrays, so a single loop is passed as the addresses of one handle and one
  // sense.
  const kvo handle = loop.obj();
  make(plane.obj(), 1, &handle, &loop.sense, type);
}

KVFace<2>::KVFace(const KVContext& context, const loop_vector& loops, int type) : KVFaceBase(context)
{
  const KVPlane<2> plane(context);
  std::vector<kvo> handles;
  std::vector<int> senses;
  loopArrays(loops, handles, senses);
  make(plane.obj(), (int)handles.size(), handles.data(), senses.data(), type);
}

KVFace<2>::CartCoord KVFace<2>::operator()(const ParamCoord& uv) const
{
  double r[18] = {};
  evaluate(uv, r);
  return {r[0], r[1]};
}

KVFace<2>::JType KVFace<2>::J(const ParamCoord& uv) const
{
  double r[18] = {};
  evaluate(uv, r);
  JType j;
  // Rows are x and y, columns are u and v; the z entries r[5] and r[8] are left out because the
  // face lies in a plane of constant z.
  j(0, 0) = r[3]; j(0, 1) = r[6];
  j(1, 0) = r[4]; j(1, 1) = r[7];
  return j;
}

KVFace<2>::JinvType KVFace<2>::Jinv(const ParamCoord& uv) const
{
  const JType j = J(uv);
  const double a = j(0, 0), b = j(0, 1), c = j(1, 0), d = j(1, 1);
  // Inverse by cofactors: a = 2, b = 1, c = 0, d = 4 give det = 8 and the rows (0.5, -0.125) and
  // (0, 0.25).
  const double det = a * d - b * c;
  JinvType inv;
  inv(0, 0) = d / det;  inv(0, 1) = -b / det;
  inv(1, 0) = -c / det; inv(1, 1) = a / det;
  return inv;
}

std::vector<KVLoop<2>> KVFace<2>::getLoops() const
{
  return faceLoops<2>(obj_);
}

KVFace<2>::ParamCoord KVFace<2>::getEdgeUV(const KVEdge<2>& edge, int sense, Real t) const
{
  double uv[2] = {0, 0};
  checkStatus(KV_getEdgeUV(obj_, edge.obj(), sense, t, uv));
  return {uv[0], uv[1]};
}

// ---------------------------------------------------------------------------
KVFace<3>::KVFace(const KVGeometryBase& surface, const KVSense<KVLoop<3>>& loop, int type)
  : KVFaceBase(static_cast<const KVContext&>(surface))
{
  const kvo handle = loop.obj();
  make(surface.obj(), 1, &handle, &loop.sense, type);
}

KVFace<3>::KVFace(const KVGeometryBase& surface, const ParamRange& u, const ParamRange& v, int type)
  : KVFaceBase(static_cast<const KVContext&>(surface))
{
  // The box replaces the loops, in the order u low, u high, v low, v high. This constructor does
  // not go through make(), so it reads the ranges itself.
  const double limits[4] = {u[0], u[1], v[0], v[1]};
  checkStatus(KV_makeFace(surface.obj(), type, limits, &obj_));
  setRanges();
}

KVFace<3>::KVFace(const KVGeometryBase& surface, const loop_vector& loops, int type)
  : KVFaceBase(static_cast<const KVContext&>(surface))
{
  std::vector<kvo> handles;
  std::vector<int> senses;
  loopArrays(loops, handles, senses);
  make(surface.obj(), (int)handles.size(), handles.data(), senses.data(), type);
}

KVFace<3>::CartCoord KVFace<3>::operator()(const ParamCoord& uv) const
{
  double r[18] = {};
  evaluate(uv, r);
  return {r[0], r[1], r[2]};
}

KVFace<3>::JType KVFace<3>::J(const ParamCoord& uv) const
{
  double r[18] = {};
  evaluate(uv, r);
  JType j;
  for (int i = 0; i < 3; ++i)
  {
    j(i, 0) = r[3 + i];
    j(i, 1) = r[6 + i];
  }
  return j;
}

KVFace<3>::JinvType KVFace<3>::Jinv(const ParamCoord& uv) const
{
  // Maps a move in space to a move in (u, v), dropping the part normal to the surface. With Pu =
  // (2, 0, 0) and Pv = (0, 0, 5), G is diagonal with 4 and 25, det is 100, and the rows are (0.5,
  // 0, 0) and (0, 0, 0.2).
  const JType j = J(uv);
  // G = J^T J, then (G^-1) J^T.
  double G[2][2] = {{0, 0}, {0, 0}};
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b)
      for (int i = 0; i < 3; ++i)
        G[a][b] += j(i, a) * j(i, b);
  // The determinant is zero when Pu and Pv are parallel or one of them vanishes.
  const double det = G[0][0] * G[1][1] - G[0][1] * G[1][0];
  const double Ginv[2][2] = {{G[1][1] / det, -G[0][1] / det}, {-G[1][0] / det, G[0][0] / det}};
  JinvType inv;
  for (int a = 0; a < 2; ++a)
    for (int i = 0; i < 3; ++i)
      inv(a, i) = Ginv[a][0] * j(i, 0) + Ginv[a][1] * j(i, 1);
  return inv;
}

std::vector<KVLoop<3>> KVFace<3>::getLoops() const
{
  return faceLoops<3>(obj_);
}

void KVFace<3>::getEdgeUV(const KVEdge<3>& edge, int sense, Real t, ParamCoord& uv) const
{
  double p[2] = {0, 0};
  checkStatus(KV_getEdgeUV(obj_, edge.obj(), sense, t, p));
  uv = {p[0], p[1]};
}

KVFace<3>::ParamCoord KVFace<3>::getEdgeUV(const KVEdge<3>& edge, int sense, Real t) const
{
  ParamCoord uv;
  getEdgeUV(edge, sense, t, uv);
  return uv;
}

void KVFace<3>::invEvaluate(const CartCoord& X, ParamCoord& uv, CartCoord& Xface) const
{
  const double pos[3] = {X[0], X[1], X[2]};
  double p[2] = {0, 0}, closest[3] = {0, 0, 0};
  // The kernel fills local arrays, and the caller's uv and Xface are written only after the status
  // check, so they keep their values if it raises.
  checkStatus(KV_invEvaluate(obj_, pos, p, closest));
  uv = {p[0], p[1]};
  Xface = {closest[0], closest[1], closest[2]};
}

KVFace<3>::ParamCoord KVFace<3>::operator()(const CartCoord& X) const
{
  ParamCoord uv;
  CartCoord Xface;
  // X need not lie on the face: the parameters are those of the closest point, which is itself
  // discarded here.
  invEvaluate(X, uv, Xface);
  return uv;
}

KVFace<3>::CartCoord KVFace<3>::unitNormal(const ParamCoord& uv) const
{
  double r[18] = {};
  evaluate(uv, r);
  const double xu = r[3], yu = r[4], zu = r[5], xv = r[6], yv = r[7], zv = r[8];
  // Cross product of the u and v derivatives: Pu = (2, 0, 0) and Pv = (0, 3, 0) give (0, 0, 6), so
  // len is 6 and the direction (0, 0, 1).
  CartCoord N = {yu * zv - yv * zu, zu * xv - zv * xu, xu * yv - xv * yu};
  const double len = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
  int oclass = 0, mtype = 0;
  kvo top = nullptr, prev = nullptr, next = nullptr;
  // For a face, mtype is its orientation and multiplies the normal: -1 turns (0, 0, 1) into (0, 0,
  // -1). It is read from the kernel on each call, not stored in the wrapper.
  checkStatus(KV_getInfo(obj_, &oclass, &mtype, &top, &prev, &next));
  for (int i = 0; i < 3; ++i)
    N[i] = N[i] / len * mtype;
  return N;
}

KVFace<3>::CartCoord KVFace<3>::unitNormal(const CartCoord& X) const
{
  // X is first projected to parameters, so a point off the face gets the normal at its closest
  // face point.
  return unitNormal((*this)(X));
}

} // namespace Kelvane
} // namespace VARN
