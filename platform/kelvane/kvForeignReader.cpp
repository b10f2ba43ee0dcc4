// Reading of STEP, IGES and BREP files in a child process with a time limit and a memory
// limit, so that a reader that crashes, loops or takes all memory on a malformed file ends
// only the child.
//
// The parent forks; the child (one thread, OpenCASCADE's fault handlers set) reads the file,
// splits what it read into body roots and writes them to a pipe as one compound in
// OpenCASCADE's binary B-rep form, after a header:
//   "KVRD", int32 status, uint64 byte count, then the bytes (none unless the status is 0)
// and leaves with _exit.  The parent reads the pipe until the message is complete or the
// child has ended; it kills the child when the time limit has passed, when the child's
// resident memory has grown by more than the memory limit beyond what the parent had at
// the fork, or when the child has used no processor time for a while (it waits on a lock
// it inherited: the read is then tried once more within the same time limit).  It always
// reaps the child.  The message's length decides when it is complete, so a pipe end
// inherited by another process cannot keep the parent waiting.
#include "kvFilesInternal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <Interface_CheckIterator.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <OSD.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XSControl_Reader.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

namespace kvl
{

QuietMessages::QuietMessages(const Context* ctx)
{
  if (ctx->outLevel > 0) return;
  const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
  saved_ = messenger->Printers();
  messenger->ChangePrinters().Clear();
  active_ = true;
}

QuietMessages::~QuietMessages()
{
  if (active_) Message::DefaultMessenger()->ChangePrinters() = saved_;
}

namespace
{
// A positive number from the environment variable, at most most; else fallback.
double positiveSetting(const char* variable, double most, double fallback)
{
  if (const char* text = std::getenv(variable))
  {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end != text && *end == '\0' && value > 0 && value <= most) return value;
  }
  return fallback;
}
}  // namespace

double readTimeLimit() { return positiveSetting("KV_READTIME", 1e6, KV_READTIME); }

double readMemoryLimit() { return positiveSetting("KV_READMEMORY", 1e9, KV_READMEMORY); }

namespace
{

using Clock = std::chrono::steady_clock;

const char messageTag[4] = {'K', 'V', 'R', 'D'};
constexpr size_t headerBytes = sizeof(messageTag) + sizeof(std::int32_t) + sizeof(std::uint64_t);

const char* kindName(ForeignKind kind)
{
  switch (kind)
  {
  case ForeignKind::Step: return "STEP";
  case ForeignKind::Iges: return "IGES";
  default: return "BREP";
  }
}

// ---- the child --------------------------------------------------------------------------

// Reads a STEP or IGES file and transfers its roots into one shape: false when the reader
// refuses the file, fails on some of its entities (one it cannot read, a reference to one
// that is not there) or does not transfer every root whole, so that no caller takes part of
// a model for the whole of it.  Runs in the child, which reports why at output level 1.
bool readExchange(const Context* ctx, XSControl_Reader& reader, const char* name, const char* kind,
                  TopoDS_Shape& shape)
{
  if (reader.ReadFile(name) != IFSelect_RetDone) return false;
  const int roots = reader.NbRootsForTransfer();
  const int transferred = reader.TransferRoots();
  const Handle(Transfer_TransientProcess)& process = reader.WS()->TransferReader()->TransientProcess();
  const bool failures = !process.IsNull() && !process->CheckList(Standard_False).IsEmpty(Standard_True);
  if (transferred < roots || failures)
  {
    report(ctx, " Kelvane: the %s reader transferred %d of the %d roots of %s%s", kind, transferred, roots, name,
           failures ? ", with failures" : "");
    return false;
  }
  shape = reader.OneShape();
  return true;
}

void explode(const TopoDS_Shape& s, std::vector<TopoDS_Shape>& out)
{
  switch (s.ShapeType())
  {
  case TopAbs_COMPOUND:
  case TopAbs_COMPSOLID:
    for (TopoDS_Iterator it(s); it.More(); it.Next()) explode(it.Value(), out);
    break;
  case TopAbs_SOLID:
  case TopAbs_SHELL:
  case TopAbs_FACE:
  case TopAbs_WIRE:
    out.push_back(s);
    break;
  case TopAbs_EDGE:
    out.push_back(BRepBuilderAPI_MakeWire(TopoDS::Edge(s)).Wire());
    break;
  default:
    break;
  }
}

// The parent makes its bodies from exactly what it reads back; making them here first means
// that a shape on which that faults or loops stops this child, not the caller.
int makeBodiesOnce(Context* ctx, const std::string& blob)
{
  std::istringstream back(blob, std::ios::binary);
  TopoDS_Shape returned;
  BinTools::Read(returned, back);
  if (returned.IsNull() || !shapeCodesInRange(returned)) return KV_NOLOAD;
  for (TopoDS_Iterator it(returned); it.More(); it.Next()) makeBody(ctx, it.Value(), bodyTypeOf(it.Value()));
  return KV_SUCCESS;
}

// The roots of the file as the binary B-rep of one compound.  Runs in the child, on the
// child's copy of the context.
int readRoots(Context* ctx, const char* name, ForeignKind kind, std::string& blob)
{
  QuietMessages quiet(ctx);
  TopoDS_Shape shape;
  bool read = false;
  if (kind != ForeignKind::Brep)
  {
    // The readers' healing of the shapes runs without bound on geometry far beyond any
    // model's scale: such a file is refused before they see it.
    std::ifstream in(name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in && !exchangeNumbersBounded(text, kind))
    {
      report(ctx, " Kelvane: the model's geometry holds a real that is not finite or lies far beyond any model's scale");
      return KV_NOLOAD;
    }
  }
  if (kind == ForeignKind::Step)
  {
    STEPControl_Reader reader;
    read = readExchange(ctx, reader, name, kindName(kind), shape);
  }
  else if (kind == ForeignKind::Iges)
  {
    IGESControl_Reader reader;
    read = readExchange(ctx, reader, name, kindName(kind), shape);
  }
  else
  {
    // Through a stream of our own that throws at the first value that does not parse as
    // the reader wants (a real where a flag stands, a number beyond the integers): the
    // reader would otherwise go on from values it never set, giving a different shape,
    // or none, from run to run, or reading counts it never got for minutes.
    std::ifstream in(name, std::ios::binary);
    if (in)
    {
      in.exceptions(std::ios::failbit | std::ios::badbit);
      try
      {
        BRepTools::Read(shape, in, BRep_Builder());
        read = true;
      }
      catch (const std::ios_base::failure&)
      {
        read = false;
      }
    }
  }
  if (!read || shape.IsNull()) return KV_NOLOAD;
  std::vector<TopoDS_Shape> roots;
  explode(shape, roots);
  TopoDS_Compound comp;
  BRep_Builder builder;
  builder.MakeCompound(comp);
  for (const TopoDS_Shape& r : roots) builder.Add(comp, r);
  std::ostringstream os(std::ios::binary);
  BinTools::Write(comp, os, Standard_False, Standard_False, BinTools_FormatVersion_CURRENT);
  blob = os.str();
  return makeBodiesOnce(ctx, blob);
}

bool writeAll(int fd, const char* data, size_t n)
{
  while (n > 0)
  {
    ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

[[noreturn]] void runChild(Context* ctx, int fd, const char* name, ForeignKind kind)
{
  if (ctx->outLevel <= 0)
  {
    int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0)
    {
      ::dup2(devNull, STDOUT_FILENO);
      ::close(devNull);
    }
  }
  OSD::SetSignal(OSD_SignalMode_Set, Standard_False);
  std::string blob;
  std::int32_t status = catchingFaults([&] { return readRoots(ctx, name, kind, blob); });
  if (status != KV_SUCCESS) blob.clear();
  std::uint64_t size = blob.size();
  char header[headerBytes];
  std::memcpy(header, messageTag, sizeof(messageTag));
  std::memcpy(header + sizeof(messageTag), &status, sizeof(status));
  std::memcpy(header + sizeof(messageTag) + sizeof(status), &size, sizeof(size));
  std::cout.flush();
  std::fflush(stdout);
  bool sent = writeAll(fd, header, headerBytes) && writeAll(fd, blob.data(), blob.size());
  ::close(fd);
  ::_exit(sent ? 0 : 1);
}

// ---- the parent -------------------------------------------------------------------------

// Why the parent stopped a child (None: it ended, or its message is complete).
enum class Stop
{
  None,
  Time,
  Idle,
  Memory
};

struct ChildOutcome
{
  std::string message;
  Stop stopped = Stop::None;
  bool reaped = false;  // waitStatus holds how the child ended
  int waitStatus = 0;
};

bool messageComplete(const std::string& m)
{
  if (m.size() < headerBytes) return false;
  std::uint64_t size = 0;
  std::memcpy(&size, m.data() + sizeof(messageTag) + sizeof(std::int32_t), sizeof(size));
  return m.size() - headerBytes >= size;
}

// The resident memory of a process in bytes, or -1 where the system does not tell.
long long residentBytes(pid_t pid)
{
#ifdef __linux__
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(pid));
  int fd = ::open(path, O_RDONLY);
  if (fd < 0) return -1;
  char text[128];
  ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return -1;
  text[n] = '\0';
  long long pages = 0, resident = 0;
  if (std::sscanf(text, "%lld %lld", &pages, &resident) != 2) return -1;
  return resident * static_cast<long long>(::sysconf(_SC_PAGESIZE));
#else
  (void)pid;
  return -1;
#endif
}

// The processor time a process has used, in clock ticks, or -1 where the system does not
// tell.
long long cpuTicks(pid_t pid)
{
#ifdef __linux__
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  int fd = ::open(path, O_RDONLY);
  if (fd < 0) return -1;
  char text[1024];
  ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return -1;
  text[n] = '\0';
  // after the command name in parentheses: state, then fields 4 to 13, then utime and stime
  const char* after = std::strrchr(text, ')');
  if (after == nullptr) return -1;
  unsigned long long utime = 0, stime = 0;
  if (std::sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2)
    return -1;
  return static_cast<long long>(utime + stime);
#else
  (void)pid;
  return -1;
#endif
}

// Non-blocking look at whether the child has ended; true once it is reaped (or reaped by
// someone else, which leaves the outcome to the message).
bool childEnded(pid_t pid, ChildOutcome& out)
{
  int st = 0;
  pid_t w;
  do
    w = ::waitpid(pid, &st, WNOHANG);
  while (w < 0 && errno == EINTR);
  if (w == pid) out.waitStatus = st;
  if (w == pid || (w < 0 && errno == ECHILD)) out.reaped = (w == pid);
  return w == pid || w < 0;
}

// Reads whatever the pipe holds now, without waiting.
void drain(int fd, std::string& message)
{
  char buf[65536];
  for (;;)
  {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) return;
    ssize_t n = ::read(fd, buf, sizeof(buf));
    if (n <= 0) return;
    message.append(buf, static_cast<size_t>(n));
  }
}

// What the parent holds the child to: the end of the time limit, the time it may go
// without using the processor, and the resident memory it may reach (none when negative).
struct ChildLimits
{
  Clock::time_point deadline;
  Clock::duration idle;
  long long memory = -1;
};

// How the child has used the processor: the ticks seen last and when they last grew.
struct Activity
{
  long long ticks = -1;
  Clock::time_point since = Clock::now();
};

// The reason to stop the child now, if any.
Stop stopNow(pid_t pid, const ChildOutcome& out, const ChildLimits& limits, Activity& activity)
{
  const Clock::time_point now = Clock::now();
  if (now >= limits.deadline) return Stop::Time;
  if (limits.memory >= 0 && residentBytes(pid) > limits.memory) return Stop::Memory;
  const long long ticks = cpuTicks(pid);
  if (ticks != activity.ticks)
  {
    activity.ticks = ticks;
    activity.since = now;
  }
  else if (ticks >= 0 && !messageComplete(out.message) && now - activity.since >= limits.idle)
    return Stop::Idle;
  return Stop::None;
}

ChildOutcome watchChild(pid_t pid, int fd, const ChildLimits& limits)
{
  ChildOutcome out;
  char buf[65536];
  bool ended = false, eof = false;
  Activity activity;
  while (!ended)
  {
    out.stopped = stopNow(pid, out, limits, activity);
    if (out.stopped != Stop::None) break;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limits.deadline - Clock::now()).count();
    if (!eof && !messageComplete(out.message))
    {
      pollfd p{fd, POLLIN, 0};
      int r = ::poll(&p, 1, static_cast<int>(std::max<long long>(1, std::min<long long>(left, 20))));
      if (r > 0)
      {
        ssize_t n = ::read(fd, buf, sizeof(buf));
        if (n > 0)
          out.message.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
          eof = true;
        continue;
      }
      if (r < 0 && errno != EINTR) eof = true;
    }
    else
      ::poll(nullptr, 0, static_cast<int>(std::max<long long>(1, std::min<long long>(left, 5))));
    ended = childEnded(pid, out);
    if (ended) drain(fd, out.message);
  }
  if (!ended)
  {
    ::kill(pid, SIGKILL);
    int st = 0;
    pid_t w;
    do
      w = ::waitpid(pid, &st, 0);
    while (w < 0 && errno == EINTR);
    if (w == pid)
    {
      out.reaped = true;
      out.waitStatus = st;
    }
  }
  return out;
}

// Starts the exchange controllers once in this process, so that children do not each pay
// for it.
void prepareReaders()
{
  static std::once_flag once;
  std::call_once(once, [] {
    STEPControl_Controller::Init();
    IGESControl_Controller::Init();
  });
}

// The status of a finished child and, on success, its roots.
int takeRoots(const ChildOutcome& out, std::vector<TopoDS_Shape>& roots)
{
  if (out.reaped && WIFSIGNALED(out.waitStatus)) return KV_OCSEGFLT;
  if (out.reaped && (!WIFEXITED(out.waitStatus) || WEXITSTATUS(out.waitStatus) != 0)) return KV_NOLOAD;
  const std::string& m = out.message;
  if (!messageComplete(m) || std::memcmp(m.data(), messageTag, sizeof(messageTag)) != 0) return KV_NOLOAD;
  std::int32_t status = KV_NOLOAD;
  std::memcpy(&status, m.data() + sizeof(messageTag), sizeof(status));
  if (status != KV_SUCCESS) return status == KV_OCSEGFLT || status == KV_MALLOC ? status : KV_NOLOAD;
  std::istringstream is(m.substr(headerBytes), std::ios::binary);
  return guardedRead([&] {
    TopoDS_Shape comp;
    BinTools::Read(comp, is);
    if (comp.IsNull() || comp.ShapeType() != TopAbs_COMPOUND || !shapeCodesInRange(comp)) return KV_NOLOAD;
    for (TopoDS_Iterator it(comp); it.More(); it.Next()) roots.push_back(it.Value());
    return KV_SUCCESS;
  });
}

}  // namespace

namespace
{

// One reader child within the call's limits; stalled when it was stopped for using no
// processor time.
int readForeignOnce(Context* ctx, const char* name, ForeignKind kind, std::vector<TopoDS_Shape>& roots,
                    Clock::time_point deadline, double limit, bool& stalled)
{
  stalled = false;
  roots.clear();
  prepareReaders();
  int fds[2];
  if (::pipe(fds) != 0)
  {
    report(ctx, " Kelvane: cannot start the %s reader for %s", kindName(kind), name);
    return KV_NOLOAD;
  }
  std::cout.flush();
  std::fflush(nullptr);
  // A reader works the processor all the time; one that waits on an inherited lock does not.
  ChildLimits limits;
  limits.deadline = deadline;
  limits.idle = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(std::max(0.5, std::min(5.0, 0.25 * limit))));
  const double memoryMiB = readMemoryLimit();
  const long long base = residentBytes(::getpid());
  if (base >= 0) limits.memory = base + static_cast<long long>(memoryMiB * 1048576.0);
  pid_t pid = forkReader();
  if (pid == 0)
  {
    ::close(fds[0]);
    runChild(ctx, fds[1], name, kind);
  }
  ::close(fds[1]);
  if (pid < 0)
  {
    ::close(fds[0]);
    report(ctx, " Kelvane: cannot start the %s reader for %s", kindName(kind), name);
    return KV_NOLOAD;
  }
  ChildOutcome out = watchChild(pid, fds[0], limits);
  ::close(fds[0]);
  switch (out.stopped)
  {
  case Stop::Time:
    report(ctx, " Kelvane: the %s reader was stopped at its time limit of %g s on %s", kindName(kind), limit, name);
    return KV_NOLOAD;
  case Stop::Idle:
    stalled = true;
    report(ctx, " Kelvane: the %s reader stalled on %s", kindName(kind), name);
    return KV_NOLOAD;
  case Stop::Memory:
    report(ctx, " Kelvane: the %s reader was stopped at its memory limit of %g MiB on %s", kindName(kind), memoryMiB,
           name);
    return KV_MALLOC;
  case Stop::None: break;
  }
  int status = takeRoots(out, roots);
  if (status == KV_OCSEGFLT)
    report(ctx, " Kelvane: the %s reader failed with a fault on %s", kindName(kind), name);
  else if (status != KV_SUCCESS)
    report(ctx, " Kelvane: cannot read %s file %s", kindName(kind), name);
  if (status != KV_SUCCESS) roots.clear();
  return status;
}

}  // namespace

int readForeign(Context* ctx, const char* name, ForeignKind kind, std::vector<TopoDS_Shape>& roots)
{
  // One time limit for the whole call.  A child forked while another thread of the caller
  // was inside an allocator or the geometry library can wait for ever on a lock its copy of
  // memory holds; such a wait uses no processor time and does not repeat, so a child that
  // stalls is stopped and the read tried once more in what is left of the limit.
  const double limit = readTimeLimit();
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
  bool stalled = false;
  int status = readForeignOnce(ctx, name, kind, roots, deadline, limit, stalled);
  if (stalled && Clock::now() < deadline) status = readForeignOnce(ctx, name, kind, roots, deadline, limit, stalled);
  return status;
}

}  // namespace kvl
