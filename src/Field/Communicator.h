// mpi::communicator: the communicator that grids, fields and grid builders share through
// std::shared_ptr. The system runs as one process, so this is the serial communicator:
// one rank, the running process has rank 0, and it holds no data, so a copy is a new
// object equal to the one copied. Every operation is trivial and never fails.
#ifndef VARN_FIELD_COMMUNICATOR_H
#define VARN_FIELD_COMMUNICATOR_H

namespace VARN
{
namespace mpi
{

class communicator
{
public:
  // The rank of the running process.
  int rank() const { return 0; }
  // The number of processes.
  int size() const { return 1; }
};

} // namespace mpi
} // namespace VARN

#endif // VARN_FIELD_COMMUNICATOR_H
