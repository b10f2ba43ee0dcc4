// Kelvane::KVLoop<Dim>: a kernel loop: an ordered chain of edges, each with its sense;
// made from edges with senses, wrapped, and listed back (Dim = 2 lives in z = 0).
//
// Contract: borrows its context and never deletes its loop. The loop type is passed to
// the kernel unchanged and the edges are not tested for connection: the kernel's status
// decides (a negative one raises KelvaneException). Wrapping or listing another class
// fails "oclass == 22". Senses of magnitude 2 are reported with their sign turned.
#ifndef VARN_MESHING_KELVANE_KVLOOP_H
#define VARN_MESHING_KELVANE_KVLOOP_H

#include <vector>

#include "Meshing/Kelvane/KVEdge.h"
#include "Meshing/Kelvane/KVSense.h"
#include "Meshing/Kelvane/KVTopologyBase.h"

namespace VARN
{
namespace Kelvane
{

// The sense reported for a kernel edge sense s: -s when |s| is 2, otherwise s.
inline int loopEdgeSense(int s)
{
  return (s == 2 || s == -2) ? -s : s;
}

template<int Dim>
class KVLoop : public KVTopologyBase
{
public:
  typedef std::vector<KVSense<KVEdge<Dim>>> edge_vector;

  KVLoop(const KVSense<KVEdge<Dim>>& edge, int loopType);
  KVLoop(const KVContext& context, const edge_vector& edges, int loopType);
  explicit KVLoop(const KVObject& object);
  KVLoop(const KVLoop& other) = default;
  KVLoop& operator=(const KVLoop& other)
  {
    KVTopologyBase::operator=(other);
    return *this;
  }

  KVSense<KVLoop> operator,(int sense) const { return KVSense<KVLoop>(*this, sense); }

  // The edges in the kernel's loop order, and their senses in the same order.
  std::vector<KVEdge<Dim>> getEdges() const;
  std::vector<int> getEdgeSenses() const;

private:
  void make(int n, const kvo* edges, const int* senses, int loopType);
  void topology(int& nchild, kvo*& children, int*& senses) const;
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVLOOP_H
