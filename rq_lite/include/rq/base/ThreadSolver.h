// ThreadSolver: the one solver of a kind that each thread keeps for reuse.
//
// The numerical solvers (the polynomial root finder, the Bezier subdivision solvers) are
// costly to set up, so each thread makes its own on first use and keeps it until it is
// freed (Session::Flush, GeometrySession::Flush) or the thread ends.
//   Obtain(make): the calling thread's solver, made by `make` (a callable giving a new
//     solver or null) when the thread has none; null when it cannot be made.
//   Free: deletes the calling thread's solver; the next Obtain makes a new one.
//   Inquire: the calling thread's solver, or null; never makes one.
// Threads: every call touches the calling thread's slot only.
#ifndef RQ_BASE_THREADSOLVER_H
#define RQ_BASE_THREADSOLVER_H

#include <memory>

namespace RQ
{

template<class Solver>
class ThreadSolver
{
public:
  ThreadSolver() = delete;

  template<class Make>
  static Solver* Obtain(Make make)
  {
    std::unique_ptr<Solver>& slot = Slot();
    if (!slot)
      slot.reset(make());
    return slot.get();
  }

  static void Free() { Slot().reset(); }

  static Solver const* Inquire() { return Slot().get(); }

private:
  static std::unique_ptr<Solver>& Slot()
  {
    thread_local std::unique_ptr<Solver> slot;
    return slot;
  }
};

} // namespace RQ

#endif
