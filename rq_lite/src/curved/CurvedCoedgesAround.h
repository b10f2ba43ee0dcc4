// The curved coedges around an edge: what the curved edge and vertex operations walk when
// they follow the coedges' surface curves.
#ifndef RQ_SRC_CURVED_CURVEDCOEDGESAROUND_H
#define RQ_SRC_CURVED_CURVEDCOEDGESAROUND_H

#include "rq/curved/CurvedCoedge.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Edge.h"

namespace RQ
{

// The curved coedges around the edge in radial order from its first one (none for a wire
// edge); coedges of other families are passed over.
inline EntityList<CurvedCoedge> CurvedCoedges_Around(Edge const* edge)
{
  EntityList<Coedge> coedges;
  edge->Inquire_Coedges(&coedges, nullptr);
  EntityList<CurvedCoedge> curved;
  for (int i = 0; i < coedges.Size(); i++)
    if (CurvedCoedge* const coedge = CurvedCoedge::Downcast(coedges[i]))
      curved.Append(coedge);
  return curved;
}

} // namespace RQ

#endif
