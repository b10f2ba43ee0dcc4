// The analysis of a tessellated model's edges and nodes that both volume meshers make
// before meshing: which sheet edges and nodes keep their flag (cleared on a free sheet
// edge without "->Floating" and on the sheet nodes that touch one), which solid faces
// touch a Kutta edge, and which sheet vertices get a duplicate node.
//
// Contract: sheetFlags sizes the flags by the model's edge and node counts; a kernel
// failure raises KelvaneException. kuttaFacesAndNodes sets the face flags (sized by the
// caller to the model's face count) of the solid faces beside an edge carrying "Wake" and
// adds "Wake" (the value read last) to the solid nodes ending such an edge whose node flag
// is set. duplicated tells whether surface vertex v gets a duplicate: inside a face
// always, on a model node or edge when its flag is set.
#ifndef VARN_MESHING_TETGEN_WAKEMODELFLAGS_H
#define VARN_MESHING_TETGEN_WAKEMODELFLAGS_H

#include <vector>

#include "Meshing/KVTess/KVTessModel.h"

namespace VARN
{
namespace Kelvane
{

struct WakeModelFlags
{
  std::vector<bool> edges, nodes;
};

WakeModelFlags sheetFlags(const KVTessModel& tess, const std::vector<KVBody<3>>& bodies, int nEdge, int nNode);
void kuttaFacesAndNodes(const KVTessModel& tess, const std::vector<KVBody<3>>& bodies, const WakeModelFlags& flags,
                        std::vector<bool>& faceFlags);
bool duplicated(const KVTessModel& tess, const WakeModelFlags& flags, int v);

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_TETGEN_WAKEMODELFLAGS_H
