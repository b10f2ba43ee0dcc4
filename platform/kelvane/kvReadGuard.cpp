// The guard around reads of untrusted model data in this process: OpenCASCADE's fault
// handlers turn a SIGSEGV (or SIGBUS, SIGILL, SIGFPE, SIGSYS) inside the read into one of
// its exceptions, which becomes a status; and the check of the orientation codes of a read
// shape.
//
// The handlers are the process's while at least one thread is inside guardedRead.  The
// layer installs one handler of its own for each fault signal: it passes the signal on to
// OpenCASCADE's handler in a thread that is inside the guard, and to the handler the
// process had before (or the default action) in any other thread, so a fault elsewhere
// behaves as it would without the guard.  The last thread to leave puts the previous
// handlers back.  OpenCASCADE's setting of SIGHUP, SIGINT and SIGQUIT is undone at once.
#include "kvFilesInternal.h"

#include <cfenv>
#include <csignal>
#include <cstring>
#include <mutex>
#include <shared_mutex>

#include <unistd.h>
#include <new>
#include <unordered_set>

#include <OSD.hxx>
#include <OSD_Exception.hxx>
#include <OSD_Signal.hxx>
#include <Standard_ErrorHandler.hxx>
#include <Standard_OutOfMemory.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_TShape.hxx>

namespace kvl
{
namespace
{

const int faultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGSYS};
const int interactiveSignals[] = {SIGHUP, SIGINT, SIGQUIT};
constexpr int faultCount = sizeof(faultSignals) / sizeof(faultSignals[0]);
constexpr int interactiveCount = sizeof(interactiveSignals) / sizeof(interactiveSignals[0]);

// Constant-initialised, so it is ready before any static constructor runs.
struct HandlerTable
{
  std::mutex mutex;
  int users = 0;
  struct sigaction previous[faultCount];  // the process's handlers before the first user
  struct sigaction kernel[faultCount];    // OpenCASCADE's handlers
  OSD_SignalMode previousMode = OSD_SignalMode_AsIs;
};
HandlerTable handlers;

thread_local int guardDepth = 0;

void passFault(int sig, siginfo_t* info, void* uc)
{
  int i = 0;
  while (i < faultCount && faultSignals[i] != sig) i++;
  if (i == faultCount) return;
  const struct sigaction& to = guardDepth > 0 ? handlers.kernel[i] : handlers.previous[i];
  if (to.sa_flags & SA_SIGINFO)
    to.sa_sigaction(sig, info, uc);
  else if (to.sa_handler != SIG_DFL && to.sa_handler != SIG_IGN)
    to.sa_handler(sig);
  else
  {
    // The default action: a fault repeats when the handler returns, a raised signal is
    // raised again; either ends the process as it would have without the guard.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
}

void installHandlers()
{
  std::lock_guard<std::mutex> lock(handlers.mutex);
  if (handlers.users++ > 0) return;
  struct sigaction interactive[interactiveCount];
  for (int i = 0; i < faultCount; i++) sigaction(faultSignals[i], nullptr, &handlers.previous[i]);
  for (int i = 0; i < interactiveCount; i++) sigaction(interactiveSignals[i], nullptr, &interactive[i]);
  handlers.previousMode = OSD::SignalMode();
  OSD::SetSignal(OSD_SignalMode_Set, Standard_False);
  for (int i = 0; i < interactiveCount; i++) sigaction(interactiveSignals[i], &interactive[i], nullptr);
  for (int i = 0; i < faultCount; i++)
  {
    sigaction(faultSignals[i], nullptr, &handlers.kernel[i]);
    struct sigaction pass = handlers.kernel[i];
    pass.sa_flags |= SA_SIGINFO;
    pass.sa_sigaction = passFault;
    sigaction(faultSignals[i], &pass, nullptr);
  }
}

void removeHandlers()
{
  std::lock_guard<std::mutex> lock(handlers.mutex);
  if (--handlers.users > 0) return;
  for (int i = 0; i < faultCount; i++) sigaction(faultSignals[i], &handlers.previous[i], nullptr);
  // Only the mode is recorded here; the handlers are already back.
  if (handlers.previousMode == OSD_SignalMode_AsIs) OSD::SetSignal(OSD_SignalMode_AsIs, Standard_False);
}

// Marks this thread as guarded for as long as it lives, with the handlers installed and
// floating-point traps off; puts the thread's floating-point environment back at the end.
class FaultScope
{
public:
  FaultScope()
  {
    std::fegetenv(&env_);
    installHandlers();
    guardDepth++;
    OSD::SetFloatingSignal(Standard_False);
  }
  ~FaultScope()
  {
    guardDepth--;
    removeHandlers();
    std::fesetenv(&env_);
  }
  FaultScope(const FaultScope&) = delete;
  FaultScope& operator=(const FaultScope&) = delete;

private:
  std::fenv_t env_;
};

// Where a shape keeps its orientation code among its bytes, found once from two shapes that
// differ in nothing else.  A code read from a file may lie outside the enumeration, and
// loading it as the enumeration is undefined, so the check reads the bytes instead.
size_t orientationOffset()
{
  static const size_t offset = [] {
    TopoDS_Shape first, last;
    first.Orientation(TopAbs_FORWARD);
    last.Orientation(TopAbs_EXTERNAL);
    unsigned char a[sizeof(TopoDS_Shape)], b[sizeof(TopoDS_Shape)];
    std::memcpy(a, static_cast<const void*>(&first), sizeof(a));
    std::memcpy(b, static_cast<const void*>(&last), sizeof(b));
    for (size_t k = 0; k + sizeof(TopAbs_Orientation) <= sizeof(TopoDS_Shape); k += alignof(TopAbs_Orientation))
    {
      int va = -1, vb = -1;
      std::memcpy(&va, a + k, sizeof(TopAbs_Orientation));
      std::memcpy(&vb, b + k, sizeof(TopAbs_Orientation));
      if (va == TopAbs_FORWARD && vb == TopAbs_EXTERNAL) return k;
    }
    return sizeof(TopoDS_Shape);
  }();
  return offset;
}

bool orientationInRange(const TopoDS_Shape& s)
{
  static_assert(sizeof(TopAbs_Orientation) == sizeof(int), "orientation codes are ints");
  size_t offset = orientationOffset();
  if (offset >= sizeof(TopoDS_Shape)) return true;
  int code = -1;
  std::memcpy(&code, reinterpret_cast<const unsigned char*>(&s) + offset, sizeof(int));
  return code >= TopAbs_FORWARD && code <= TopAbs_EXTERNAL;
}

}  // namespace

int catchingFaults(const std::function<int()>& read)
{
  try
  {
    OCC_CATCH_SIGNALS
    return read();
  }
  catch (const OSD_Signal&)
  {
    return KV_OCSEGFLT;
  }
  catch (const OSD_Exception&)
  {
    return KV_OCSEGFLT;
  }
  catch (const Standard_OutOfMemory&)
  {
    return KV_MALLOC;
  }
  catch (const std::bad_alloc&)
  {
    return KV_MALLOC;
  }
  catch (...)
  {
    return KV_NOLOAD;
  }
}

// Reads in process hold this shared; a fork for a reader child holds it alone. The child
// is a copy of the forking thread only: a lock that another thread held inside the
// geometry library at the fork (its allocator's, its type registry's) would stay held in
// the child for ever, so no read of ours may be half-way through the library then.
std::shared_mutex readers;

pid_t forkReader()
{
  std::unique_lock<std::shared_mutex> alone(readers);
  std::lock_guard<std::mutex> lock(handlers.mutex);
  return ::fork();
}

int guardedRead(const std::function<int()>& read)
{
  std::shared_lock<std::shared_mutex> shared(readers);
  FaultScope scope;
  return catchingFaults(read);
}

bool shapeCodesInRange(const TopoDS_Shape& root)
{
  // A shape is copied only once its code is known to be in range: copying loads the code.
  if (root.IsNull()) return true;
  if (!orientationInRange(root)) return false;
  std::vector<TopoDS_Shape> pending{root};
  std::unordered_set<const TopoDS_TShape*> seen;
  while (!pending.empty())
  {
    TopoDS_Shape s = pending.back();
    pending.pop_back();
    if (!seen.insert(s.TShape().get()).second) continue;
    for (TopoDS_Iterator it(s, Standard_False, Standard_False); it.More(); it.Next())
    {
      const TopoDS_Shape& child = it.Value();
      if (child.IsNull() || !orientationInRange(child)) return false;
      pending.push_back(child);
    }
  }
  return true;
}

}  // namespace kvl
