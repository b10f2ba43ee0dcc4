// Kelvane::KVFaceBase and KVFace<Dim>: a kernel face (a trimmed surface bounded by loops):
// its parameter ranges, area and point-in-face test, evaluation, Jacobian and its
// (pseudo-)inverse, unit normals, inverse evaluation, edge parameters and loops, and
// faces made from a surface (Dim = 3) or the plane z = 0 (Dim = 2) and loops.
//
// Contract: borrows its context and never deletes its face; faces a constructor makes stay
// in the context. The ranges are read from the kernel by every constructor, copy and
// assignment. A negative status raises KelvaneException (inFace never raises: a kernel
// failure reads as outside). Wrapping another class fails "oclass == 23"; a face geometry
// that is not a surface fails "oclass == 12". Inverses and normals at degenerate points are
// not finite and raise nothing. Not thread safe.
#ifndef VARN_MESHING_KELVANE_KVFACE_H
#define VARN_MESHING_KELVANE_KVFACE_H

#include <vector>

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Meshing/Kelvane/KVEdge.h"
#include "Meshing/Kelvane/KVGeometryBase.h"
#include "Meshing/Kelvane/KVLoop.h"
#include "Meshing/Kelvane/KVSense.h"
#include "Meshing/Kelvane/KVTopologyBase.h"

namespace VARN
{
namespace Kelvane
{

class KVFaceBase : public KVTopologyBase
{
public:
  typedef DLA::VectorS<2, double> ParamRange;
  typedef DLA::VectorS<2, double> ParamCoord;

  explicit KVFaceBase(const KVObject& object);
  KVFaceBase(const KVFaceBase& face);
  KVFaceBase& operator=(const KVFaceBase& face);

  // Reads the ranges from the kernel again.
  void setRanges();
  ParamRange getURange() const { return uRange_; }
  ParamRange getVRange() const { return vRange_; }
  Real getArea() const;
  bool inFace(const ParamCoord& uv) const;
  // True when the face has a surface of the kernel's type code type.
  bool isGeomType(int type) const;

protected:
  // No face yet, ranges zero.
  explicit KVFaceBase(const KVContext& context);
  void evaluate(const ParamCoord& uv, double (&result)[18]) const;
  void make(kvo surface, int n, const kvo* loops, const int* senses, int type);

  ParamRange uRange_;
  ParamRange vRange_;
};

template<int Dim>
class KVFace;

template<>
class KVFace<2> : public KVFaceBase
{
public:
  typedef DLA::VectorS<2, double> CartCoord;
  typedef DLA::MatrixS<2, 2, double> JType;
  typedef DLA::MatrixS<2, 2, double> JinvType;
  typedef std::vector<KVSense<KVLoop<2>>> loop_vector;

  explicit KVFace(const KVObject& object) : KVFaceBase(object) {}
  KVFace(const KVFace& face) = default;
  KVFace& operator=(const KVFace& face)
  {
    KVFaceBase::operator=(face);
    return *this;
  }
  // Faces on the plane z = 0 bounded by one loop or by the loops in list order.
  KVFace(const KVContext& context, const KVSense<KVLoop<2>>& loop, int type);
  KVFace(const KVContext& context, const loop_vector& loops, int type);

  CartCoord operator()(const ParamCoord& uv) const;
  JType J(const ParamCoord& uv) const;
  JinvType Jinv(const ParamCoord& uv) const;
  std::vector<KVLoop<2>> getLoops() const;
  ParamCoord getEdgeUV(const KVEdge<2>& edge, int sense, Real t) const;
};

template<>
class KVFace<3> : public KVFaceBase
{
public:
  typedef DLA::VectorS<3, double> CartCoord;
  typedef DLA::MatrixS<3, 2, double> JType;
  typedef DLA::MatrixS<2, 3, double> JinvType;
  typedef std::vector<KVSense<KVLoop<3>>> loop_vector;

  explicit KVFace(const KVObject& object) : KVFaceBase(object) {}
  KVFace(const KVFace& face) = default;
  KVFace& operator=(const KVFace& face)
  {
    KVFaceBase::operator=(face);
    return *this;
  }
  KVFace(const KVGeometryBase& surface, const KVSense<KVLoop<3>>& loop, int type);
  // The surface over the parameter box u x v.
  KVFace(const KVGeometryBase& surface, const ParamRange& u, const ParamRange& v, int type);
  KVFace(const KVGeometryBase& surface, const loop_vector& loops, int type);

  CartCoord operator()(const ParamCoord& uv) const;
  JType J(const ParamCoord& uv) const;
  // Pseudo-inverse (J^T J)^-1 J^T.
  JinvType Jinv(const ParamCoord& uv) const;
  std::vector<KVLoop<3>> getLoops() const;
  void getEdgeUV(const KVEdge<3>& edge, int sense, Real t, ParamCoord& uv) const;
  ParamCoord getEdgeUV(const KVEdge<3>& edge, int sense, Real t) const;
  // The parameters of the face point closest to X, and that point.
  void invEvaluate(const CartCoord& X, ParamCoord& uv, CartCoord& Xface) const;
  ParamCoord operator()(const CartCoord& X) const;
  // Pu x Pv normalised, times the face orientation.
  CartCoord unitNormal(const ParamCoord& uv) const;
  CartCoord unitNormal(const CartCoord& X) const;
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVFACE_H
