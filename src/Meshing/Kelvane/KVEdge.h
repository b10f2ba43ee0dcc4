// Kelvane::KVEdge<Dim>: a kernel edge with its parameter range and edge type: wrapping
// existing edges, making straight, circular and fitted ones, and evaluating them
// (Dim = 2 lives in z = 0).
//
// Contract: borrows its context and never deletes its edge; objects a constructor makes
// (the edge, a line, new nodes) stay in the context. Range and type are read once, when
// the wrapper is made or assigned. A negative status raises KelvaneException; failed
// checks raise AssertionException ("nodes.size() == 2", "oclass == 21",
// "sqrt(dist2) < 1e-10"). Not thread safe.
#ifndef VARN_MESHING_KELVANE_KVEDGE_H
#define VARN_MESHING_KELVANE_KVEDGE_H

#include <vector>

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "Meshing/Kelvane/KVApproximate.h"
#include "Meshing/Kelvane/KVCircle.h"
#include "Meshing/Kelvane/KVNode.h"
#include "Meshing/Kelvane/KVSense.h"
#include "Meshing/Kelvane/KVTopologyBase.h"

namespace VARN
{
namespace Kelvane
{

template<int Dim>
class KVEdge : public KVTopologyBase
{
public:
  typedef DLA::VectorS<Dim, double> CartCoord;
  typedef DLA::VectorS<2, double> ParamRange;
  typedef DLA::MatrixS<Dim, 1, double> JType;
  typedef DLA::MatrixS<1, Dim, double> JinvType;

  // Straight edge between the two nodes of the list (which must hold two).
  explicit KVEdge(const std::vector<KVNode<Dim>>& nodes);
  KVEdge(const KVNode<Dim>& a, const KVNode<Dim>& b);
  // Closed edge over the whole circle.
  explicit KVEdge(const KVCircle<Dim>& circle);
  // Closed edge over (0, 1), with a new node at the start or the given node.
  explicit KVEdge(const KVApproximate<Dim>& curve);
  KVEdge(const KVApproximate<Dim>& curve, const KVNode<Dim>& node);
  // Edge between two nodes on the curve, its range found by projection.
  KVEdge(const KVApproximate<Dim>& curve, const KVNode<Dim>& a, const KVNode<Dim>& b);
  // Edge over a sub-range, with new end nodes or the given ones.
  KVEdge(const KVApproximate<Dim>& curve, const ParamRange& range);
  KVEdge(const KVApproximate<Dim>& curve, const ParamRange& range, const KVNode<Dim>& a,
         const KVNode<Dim>& b);
  // Wraps an existing kernel edge.
  explicit KVEdge(const KVObject& object);
  // No kernel edge yet (type -1, range (0, 0)).
  explicit KVEdge(const KVContext& context);
  KVEdge(const KVEdge& other) = default;

  KVEdge& operator=(const KVEdge& other);
  KVSense<KVEdge> operator,(int sense) const { return KVSense<KVEdge>(*this, sense); }

  int nNode() const { return edgeType_ == KV_TWONODE ? 2 : 1; }
  bool isOneNode() const { return edgeType_ == KV_ONENODE; }
  bool isTwoNode() const { return edgeType_ == KV_TWONODE; }
  bool isDegenerate() const { return edgeType_ == KV_DEGENERATE; }
  ParamRange getParamRange() const { return range_; }
  Real midRange() const { return (range_[0] + range_[1]) * 0.5; }

  Real getArcLength() const;
  CartCoord operator()(Real t) const;
  JType J(Real t) const;
  JinvType Jinv(Real t) const;
  // The parameter reached from t by the move dX, to first order, kept inside the range.
  Real CartIncrement2Param(Real t, const CartCoord& dX) const;
  std::vector<KVNode<Dim>> getNodes() const;

protected:
  void makeEdge(kvo curve, int type, const std::vector<kvo>& nodes);
  void evaluate(Real t, double (&result)[9]) const;

  ParamRange range_;
  int edgeType_;
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVEDGE_H
