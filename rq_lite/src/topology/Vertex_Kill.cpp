// Vertex: the kill of a vertex with everything that uses it.
#include "rq/topology/Vertex.h"

#include "rq/object/DeleteEvent.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Wire.h"

namespace RQ
{

Error Vertex::Op_Kill()
{
  Error result = DeleteEvent(this).Broadcast();
  // The faces of the singular loops, then the edges; a kill that leaves its entity in
  // place would come round again for ever, so the walk stops there.
  while (vl_p_ && vl_p_->w_vertex)
  {
    Wire* const head = vl_p_;
    Loop* const loop = static_cast<Loop*>(head->w_vertex);
    Face* const face = loop->Inquire_Face();
    Error const killed = face ? face->Op_Kill() : loop->Op_Kill();
    if (killed != Error::No_errors)
      result = killed;
    if (vl_p_ == head)
      break;
  }
  while (ve_p_ && !Inquire_Wire_())
  {
    Edge* const edge = static_cast<Edge*>(ve_p_);
    Error const killed = edge->Op_Kill(false);
    if (killed != Error::No_errors)
      result = killed;
    if (ve_p_ == edge)
      break;
  }
  bool const removed = Inquire_Wire_() && Low_Remove_From_Model_Wire();
  Delete();
  if (!removed)
    return Error::Invalid_topology;
  return result;
}

} // namespace RQ
