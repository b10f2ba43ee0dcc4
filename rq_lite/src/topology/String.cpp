// String: class identity and the edge ring.
#include "rq/topology/String.h"

#include "rq/topology/Edge.h"

namespace RQ
{

RQ_DEFINE_CLASSID(String, Topology)

void String::Low_Add_Edge(Edge* edge)
{
  if (!stre_p_)
  {
    edge->estr_prev_p_ = edge;
    edge->estr_next_p_ = edge;
    stre_p_ = edge;
  }
  else
  {
    Edge* const last = stre_p_->estr_prev_p_;
    edge->estr_prev_p_ = last;
    edge->estr_next_p_ = stre_p_;
    last->estr_next_p_ = edge;
    stre_p_->estr_prev_p_ = edge;
  }
  edge->estr_p_ = this;
}

} // namespace RQ
