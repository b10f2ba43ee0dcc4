// What the model-file units share: the guard that turns OpenCASCADE's faults into statuses
// around a read of untrusted data, the check of the codes a read shape holds, the reading
// of foreign model files in a child process, and the silencing of the exchange readers.
//
// Thread safety: guardedRead may run in several threads at once; while one runs, the
// fault signals of the process go through the layer's handler, which passes them to
// OpenCASCADE in guarded threads and to the handler the process had before in the others.
#ifndef KELVANE_KVFILESINTERNAL_H
#define KELVANE_KVFILESINTERNAL_H

#include "kvInternal.h"

#include <functional>
#include <string>

#include <sys/types.h>
#include <vector>

#include <Message_SequenceOfPrinters.hxx>
#include <TopoDS_Shape.hxx>

namespace kvl
{

// Runs read() with OpenCASCADE's handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGSYS
// in this thread, floating-point traps off.  Returns what read() returns, KV_OCSEGFLT when
// a fault ended it, KV_MALLOC when memory ran out and KV_NOLOAD for any other exception.
// A fault skips the destructors between it and this call: what read() had made is left
// as it was (records stay with their context, which ends them at KV_close).
int guardedRead(const std::function<int()>& read);
// fork() for a reader child, taken while no other thread holds the guard's lock, so that
// the child's own guarded read cannot wait on a lock its copy of memory holds.
pid_t forkReader();
// The same statuses where OpenCASCADE's handlers are already the process's (a reader's child
// process sets them once, for its one thread).
int catchingFaults(const std::function<int()>& read);

// True when every shape under root (root included) has an orientation code in the range of
// TopAbs_Orientation and no null sub-shape.  Walks each shared sub-shape once, without
// composing orientations (composing an out-of-range code reads outside OpenCASCADE's tables).
bool shapeCodesInRange(const TopoDS_Shape& root);
// True when every real of the geometry under root is finite: placements, vertex points,
// tolerances, edge ranges, curves, curves on faces and surfaces (their B-spline and Bezier
// data, their points at the ends and middles of the ranges used, and the radii of
// circles, ellipses, cylinders, spheres, cones and tori, which must be at least 1e-100 in
// size unless 0 where the surface allows it).  Call it on a shape
// whose codes are in range, inside guardedRead (an evaluation may throw).
bool shapeGeometryFinite(const TopoDS_Shape& root);

enum class ForeignKind
{
  Step,
  Iges,
  Brep
};

// True when every number of a STEP or IGES text as written (outside its strings and
// comments; of an IGES file, in its parameter section) is finite and below 1e100 in size;
// true for any other kind.
bool exchangeNumbersBounded(const std::string& text, ForeignKind kind);

// Reads a STEP, IGES or BREP file in a child process, the whole call within readTimeLimit()
// seconds and the child within readMemoryLimit() MiB of resident memory beyond what the
// caller had; roots are the file's solids, shells, faces and wires (loose edges as one-edge
// wires), in file order.  The child also makes the layer's bodies of the roots (in its own
// copy of the context), so that the caller's making of them cannot fault or loop where the
// child's did not.  KV_SUCCESS; KV_NOLOAD when the reader refuses the file, transfers only
// part of it (a root it could not transfer, or one transferred with failures), runs past
// the time limit (the child is killed) or cannot be started; KV_MALLOC when the child runs
// past the memory limit (it is killed) or out of memory; KV_OCSEGFLT when the reader
// faults or the child dies of a signal.  Reports each failure at output level 1.
int readForeign(Context* ctx, const char* name, ForeignKind kind, std::vector<TopoDS_Shape>& roots);

// KV_READTIME, or the positive number of seconds in the environment variable KV_READTIME.
double readTimeLimit();
// KV_READMEMORY, or the positive number of MiB in the environment variable KV_READMEMORY.
double readMemoryLimit();

// Keeps the exchange readers and writers quiet while the context's output level is 0.
class QuietMessages
{
public:
  explicit QuietMessages(const Context* ctx);
  ~QuietMessages();
  QuietMessages(const QuietMessages&) = delete;
  QuietMessages& operator=(const QuietMessages&) = delete;

private:
  Message_SequenceOfPrinters saved_;
  bool active_ = false;
};

}  // namespace kvl

#endif
