// What the potential-flow benches share: the wing-and-wake case of the solver's tests (the
// box [0,4]^3 less the wing [1,2] x [1.5,2.5] x [2,2.2], the wake sheet at z = 2 from the
// trailing edge to the outflow face x = 4, every face named as the solver needs), its case
// dictionary for a maximum edge length (moments and rotations about (1.25, 2, 2.1)), a
// guard that sends the meshers' and solvers' progress lines to /dev/null, the time and call count of a PETSc log event, the resident
// size of the process, and one child process per mesh size so that each size has a peak
// memory of its own.
#ifndef VARN_BENCH_LIPBENCHCASE_H
#define VARN_BENCH_LIPBENCHCASE_H

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <petsclog.h>
#include <petscmat.h>

#include "Meshing/Kelvane/KVContext.h"
#include "Meshing/Kelvane/KVEdge.h"
#include "Meshing/Kelvane/KVFace.h"
#include "Meshing/Kelvane/KVIntersection.h"
#include "Meshing/Kelvane/KVLoop.h"
#include "Meshing/Kelvane/KVModel.h"
#include "Meshing/Kelvane/KVNode.h"
#include "Meshing/Kelvane/KVPlane.h"
#include "Python/PyDict.h"

namespace lipbench
{

using namespace VARN;
using namespace VARN::Kelvane;

inline double seconds(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline bool flatAt(const std::vector<double>& box, int axis, double at)
{
  return std::fabs(box[axis] - at) < 1e-9 && std::fabs(box[axis + 3] - at) < 1e-9;
}

inline bool near(const KVNode<3>& n, const KVNode<3>::CartCoord& x)
{
  return std::fabs(n[0] - x[0]) + std::fabs(n[1] - x[1]) + std::fabs(n[2] - x[2]) < 1e-9;
}

inline KVEdge<3> edgeBetween(const KVBody<3>& body, const KVNode<3>::CartCoord& a, const KVNode<3>::CartCoord& b)
{
  for (const KVEdge<3>& e : body.getEdges())
  {
    const std::vector<KVNode<3>> ends = e.getNodes();
    if (ends.size() == 2 && ((near(ends[0], a) && near(ends[1], b)) || (near(ends[0], b) && near(ends[1], a))))
      return e;
  }
  std::fprintf(stderr, "edge not found\n");
  std::exit(1);
}

inline std::vector<KVBody<3>> wingInBox(const KVContext& ctx)
{
  const KVModel<3> cut = subtract(ctx.makeSolidBody(KV_BOX, {0, 0, 0, 4, 4, 4}),
                                  ctx.makeSolidBody(KV_BOX, {1, 1.5, 2, 1, 1, 0.2}));
  std::vector<KVBody<3>> bodies = clone(cut.getBodies());
  int outflow = 0;
  const std::vector<KVFace<3>> faces = bodies[0].getFaces();
  for (std::size_t f = 0; f < faces.size(); f++)
  {
    const std::vector<double> box = faces[f].getBoundingBox();
    bool outer = false;
    for (int axis = 0; axis < 3; axis++)
      outer = outer || flatAt(box, axis, 0) || flatAt(box, axis, 4);
    if (flatAt(box, 0, 4))
      outflow = (int)f + 1;
    KVFace<3> face = faces[f];
    face.addAttribute("BCName", std::string(flatAt(box, 0, 0) ? "Inflow" : outer ? "Farfield" : "Wing"));
  }
  edgeBetween(bodies[0], {2, 1.5, 2}, {2, 2.5, 2}).addAttribute("Wake", std::string("Wake1"));

  const KVNode<3> a(ctx, {2, 1.5, 2}), b(ctx, {4, 1.5, 2}), c(ctx, {4, 2.5, 2}), d(ctx, {2, 2.5, 2});
  const KVLoop<3> loop(ctx, {(KVEdge<3>(a, b), 1), (KVEdge<3>(b, c), 1), (KVEdge<3>(c, d), 1), (KVEdge<3>(a, d), -1)},
                       KV_CLOSED);
  const KVPlane<3> plane(ctx, {2, 1.5, 2}, {1, 0, 0}, {0, 1, 0});
  bodies.push_back(KVBody<3>(plane, (loop, 1), KV_SFORWARD));
  bodies[1].getFaces()[0].addAttribute("BCName", std::string("Wake1"));
  KVEdge<3> trefftz = edgeBetween(bodies[1], {4, 1.5, 2}, {4, 2.5, 2});
  trefftz.addAttribute("Trefftz", std::string("Wake1"));
  trefftz.addAttribute("->Floating", {1, outflow});
  return bodies;
}

// The case dictionary; length is the maximum edge length as a fraction of the model size
// (sag 0.01, angle 15 degrees).
inline PyDict caseDict(double length)
{
  std::ostringstream text;
  text << R"({"Sref": 1, "Cref": 1, "Bref": 1, "Xref": 1.25, "Yref": 2, "Zref": 2.1,
              "BCDict": {"Wing": {"BCType": "Wall"}, "Inflow": {"BCType": "Dirichlet", "q": 0},
                         "Farfield": {"BCType": "Neumann", "gradqn": 0}},
              "SurfaceMesher": {"Name": "Kelvane", "Tess_Params": [)"
       << length << R"(, 0.01, 15]}})";
  PyDict d;
  d.fromJSON(text.str());
  return d;
}

// Standard output goes to /dev/null for the guard's life.
class Quiet
{
public:
  Quiet()
  {
    std::cout.flush();
    std::fflush(stdout);
    kept_ = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;
  ~Quiet()
  {
    std::cout.flush();
    std::fflush(stdout);
    dup2(kept_, 1);
    close(kept_);
  }

private:
  int kept_ = -1;
};

// The time (s), calls and flops a PETSc log event has gathered so far; zero for an event
// never registered. The log must have been started (PetscLogDefaultBegin).
struct EventFigures
{
  double time = 0;
  int count = 0;
  double flops = 0;
};

inline EventFigures event(const char* name)
{
  PetscLogEvent id = -1;
  EventFigures f;
  if (PetscLogEventGetId(name, &id) != 0 || id < 0)
    return f;
  PetscEventPerfInfo info;
  if (PetscLogEventGetPerfInfo(0, id, &info) != 0)
    return f;
  f.time = info.time;
  f.count = info.count;
  f.flops = info.flops;
  return f;
}

// The difference of an event's figures between two readings.
inline EventFigures operator-(const EventFigures& a, const EventFigures& b)
{
  return {a.time - b.time, a.count - b.count, a.flops - b.flops};
}

// The current resident size in MiB (VmRSS), and the peak so far (ru_maxrss).
inline double residentMiB()
{
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, 6, "VmRSS:") == 0)
      return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

inline double peakMiB()
{
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Runs work in a child process, which writes its figures (n doubles) to a pipe; returns
// false when the child failed. Each child has its own PETSc and kernel context.
inline bool inChild(std::vector<double>& figures, const std::function<void(std::vector<double>&)>& work)
{
  int fd[2];
  if (pipe(fd) != 0)
    return false;
  std::cout.flush();
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0)
  {
    close(fd[0]);
    work(figures);
    std::cout.flush();
    std::fflush(stdout);
    const ssize_t size = (ssize_t)(figures.size() * sizeof(double));
    const bool written = write(fd[1], figures.data(), size) == size;
    close(fd[1]);
    _exit(written ? 0 : 1);
  }
  close(fd[1]);
  const ssize_t size = (ssize_t)(figures.size() * sizeof(double));
  const bool read_ = pid > 0 && read(fd[0], figures.data(), size) == size;
  close(fd[0]);
  int status = 1;
  if (pid > 0)
    waitpid(pid, &status, 0);
  return read_ && status == 0;
}

// The growth exponent of a figure between two sizes: t ~ n^e.
inline double exponent(double t0, double t1, double n0, double n1)
{
  if (t0 <= 0 || t1 <= 0 || n0 <= 0 || n1 <= 0 || n0 == n1)
    return NAN;
  return std::log(t1 / t0) / std::log(n1 / n0);
}

} // namespace lipbench

#endif // VARN_BENCH_LIPBENCHCASE_H
