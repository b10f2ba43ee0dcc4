// Kelvane::KVTessModel: the tessellated model over the solid and sheet bodies of a kernel
// model. This file holds the model's body lists, its model-wide face, edge and node
// numbering tables and the topology lists drawn from them; the surface tessellation
// builds on it.
//
// Contract: keeps a reference to the model, which must outlive it. The lists hold plain
// wrappers (borrowed context, nothing owned). A negative kernel status raises
// KelvaneException; a numbering table that does not cover the kernel's entities (too few
// per-body lists or numbers, or a negative number) raises AssertionException before any
// slot is written. Not thread safe.
#ifndef VARN_MESHING_KVTESS_KVTESSMODEL_H
#define VARN_MESHING_KVTESS_KVTESSMODEL_H

#include <vector>

#include "Meshing/Kelvane/KVModel.h"

namespace VARN
{
namespace Kelvane
{

class KVTessModel
{
public:
  // One inner list per body of a body list, one model-wide number per entity of the body.
  typedef std::vector<std::vector<int>> IndexMap;

  explicit KVTessModel(const KVModel<3>& model) : model_(model) {}

  // Every entity of class oclass of every body: solid bodies first, then sheet bodies.
  template<class KVTopo>
  std::vector<KVTopo> getAllTopos(int oclass) const;
  // The entities in model-wide number order, each number once, by the table topoIndex
  // (solid map, then sheet map); a number a solid and a sheet entity share holds the solid
  // entity; numbers no entity holds leave no entry.
  template<class KVTopo>
  std::vector<KVTopo> getTopos(const IndexMap* topoIndex, int oclass) const;

  const KVModel<3>& model_;
  // Positions in the model's body list of the solid bodies and of the sheet and face bodies.
  std::vector<int> solidBodies_;
  std::vector<int> sheetBodies_;
  // Solid map, then sheet map, side by side as the table getTopos takes.
  IndexMap faceIndex_[2];
  IndexMap edgeIndex_[2];
  IndexMap nodeIndex_[2];
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KVTESS_KVTESSMODEL_H
