// Region: class identity and the shell ring.
#include "rq/topology/Region.h"

#include "rq/topology/Shell.h"
#include "TopologyRing.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Region, Topology)

void Region::Inquire_Shells(EntityList<Shell>* shells, int* count) const
{
  EntityList<Shell> found;
  if (Shell* const first = rs_p_)
  {
    Shell* shell = first;
    do
    {
      found.Append(shell);
      shell = shell->sr_next_p_;
    } while (shell && shell != first);
  }
  if (count)
    *count = found.Size();
  else
    *shells = found;
}

void Region::Low_Add_Shell(Shell* shell, bool first)
{
  TopologyRing::Insert(rs_p_, shell, &Shell::sr_prev_p_, &Shell::sr_next_p_);
  if (first)
    rs_p_ = shell;
  shell->sr_p_ = this;
}

} // namespace RQ
