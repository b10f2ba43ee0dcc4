// GlobalDOFMap: how the degrees of freedom of a field or of an equation set are
// distributed over the processes: the communicator, the counts of owned and ghost
// degrees of freedom on this process, its offset and the global index of each ghost.
// A default record is that of a process without a communicator that owns nothing.
#ifndef VARN_LINEARALGEBRA_GLOBALDOFMAP_H
#define VARN_LINEARALGEBRA_GLOBALDOFMAP_H

#include <memory>
#include <vector>

namespace VARN
{

namespace mpi
{
// The communicator that grids, fields and equation sets share; defined with the grids.
class communicator;
}

struct GlobalDOFMap
{
  std::shared_ptr<mpi::communicator> comm;
  // Degrees of freedom this process owns, stored first.
  int nDOFpossessed = 0;
  // Ghost degrees of freedom, stored after the owned ones.
  int nDOFghost = 0;
  // Global index of this process's first owned degree of freedom.
  int offset = 0;
  // Global index of each ghost degree of freedom, from the first ghost on.
  std::vector<int> indices;
};

} // namespace VARN

#endif // VARN_LINEARALGEBRA_GLOBALDOFMAP_H
