// Session: the release of the numerical solvers that the calling thread keeps for reuse.
// The foundation keeps one such solver, the polynomial root finder (PolynomialSystem);
// Flush destroys the calling thread's one, and the next root-finding call on that thread
// builds a new one. Other threads' solvers are untouched. The geometry layer's flush calls
// this one after releasing its own solvers.
//
// Threads: any thread may call Flush at any time outside a root-finding call of its own.
#ifndef RQ_BASE_SESSION_H
#define RQ_BASE_SESSION_H

namespace RQ
{

class Session
{
public:
  Session() = delete;

  static void Flush();
};

} // namespace RQ

#endif
