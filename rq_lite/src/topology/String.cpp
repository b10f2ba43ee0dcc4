// String: class identity and the edge ring.
#include "rq/topology/String.h"

#include "rq/topology/Edge.h"
#include "TopologyRing.h"

namespace RQ
{

RQ_DEFINE_CLASSID(String, Topology)

void String::Low_Add_Edge(Edge* edge)
{
  TopologyRing::Insert(stre_p_, edge, &Edge::estr_prev_p_, &Edge::estr_next_p_);
  edge->estr_p_ = this;
}

} // namespace RQ
