// RQThreads_bench: how per-entity work of the RQ library scales with threads. Each thread
// works on entities of its own, so nothing is shared but the library's process-wide
// state (registries, pools, the form caches' gates, the broadcast mutex). Workloads:
//   tori     a torus made, its box asked (which builds and caches its Bezier-form
//            B-spline surface), eight points projected onto it, the torus deleted;
//   copies   a B-spline curve of the thread's own copied (mapper, copy events) and the
//            copy deleted;
//   changes  change events broadcast to an entity of the thread's own that carries a
//            cached form (the broadcast reaches the form cache, which drops it).
// Every workload runs a fixed number of rounds per thread at 1, 2, 4 and 8 threads; one
// line per figure: the rounds per second of all threads together and the speed-up over
// one thread. The host's load average is printed first: the figures mean something only
// on free cores.
//
// Usage: RQThreads_bench [rounds per thread, default 400]
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ChangeEvent.h"
#include "rq/surfaces/SurfacesServices.h"
#include "rq/surfaces/Torus.h"

namespace
{

// Seconds taken by `threads` threads each running `round` `rounds` times, started together.
double Time(int threads, int rounds, std::function<void()> const& round)
{
  std::atomic<int> waiting{threads};
  std::vector<std::thread> workers;
  std::atomic<long long> started{0};
  auto const now = [] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
  };
  for (int t = 0; t < threads; t++)
    workers.emplace_back([&] {
      if (waiting.fetch_sub(1) == 1)
        started = now();
      while (waiting.load() > 0)
        std::this_thread::yield();
      for (int r = 0; r < rounds; r++)
        round();
    });
  for (std::thread& worker : workers)
    worker.join();
  return (now() - started.load()) * 1e-9;
}

// A torus of the thread's own: its form built through its box, points projected.
void Torus_Round()
{
  RQ::Torus* torus = nullptr;
  if (RQ::Torus::Create(RQ::Frame(), 3.0, 1.0, &torus) != RQ::Error::No_errors)
    std::abort();
  RQ::IntervalVector3D box;
  torus->Inquire_ExtentBox(box);
  for (int k = 0; k < 8; k++)
  {
    double const angle = 0.3 + 0.75 * k;
    RQ::IsectProjPoint nearest;
    torus->Compute_CoordMinimumDistance(RQ::Vector3D(5.0 * std::cos(angle), 5.0 * std::sin(angle), 0.5 * k - 2.0),
                                        nullptr, nullptr, &nearest);
  }
  torus->Delete();
}

RQ::BSplineCurve* Circle_BSpline()
{
  RQ::Circle* circle = nullptr;
  RQ::Circle::Create(RQ::Vector3D(0, 0, 0), RQ::Vector3D(0, 0, 1), RQ::Vector3D(1, 0, 0), 1.0, &circle);
  RQ::BSplineCurve* spline = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  circle->Create_BSpline(nullptr, 0.0, &spline, &reparameterized, &deviation);
  circle->Delete();
  return spline;
}

// A private curve copied and the copy deleted.
void Copy_Round()
{
  thread_local RQ::BSplineCurve* const curve = Circle_BSpline();
  RQ::Entity* const copy = curve->Copy(false);
  if (!copy)
    std::abort();
  copy->Delete();
}

// Change events on a private torus whose form is cached again after each.
void Change_Round()
{
  thread_local RQ::Torus* const torus = [] {
    RQ::Torus* made = nullptr;
    RQ::Torus::Create(RQ::Frame(), 3.0, 1.0, &made);
    return made;
  }();
  for (int k = 0; k < 16; k++)
  {
    RQ::IntervalVector3D box;
    torus->Inquire_ExtentBox(box);
    RQ::ChangeEvent(torus).Broadcast();
  }
}

} // namespace

int main(int argc, char** argv)
{
  int const rounds = argc > 1 ? std::atoi(argv[1]) : 400;
  RQ::BSplineServices::Install();
  RQ::SurfacesServices::Install();
  double load[3] = {0, 0, 0};
  if (FILE* const file = std::fopen("/proc/loadavg", "r"))
  {
    if (std::fscanf(file, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3)
      load[0] = load[1] = load[2] = 0;
    std::fclose(file);
  }
  std::printf("host: %u cores, load average %.2f %.2f %.2f\n", std::thread::hardware_concurrency(), load[0],
              load[1], load[2]);
  struct Workload
  {
    char const* name;
    void (*round)();
    int scale;
  };
  Workload const workloads[] = {{"tori", &Torus_Round, 1}, {"copies", &Copy_Round, 20}, {"changes", &Change_Round, 2}};
  for (Workload const& workload : workloads)
  {
    int const perThread = rounds * workload.scale;
    Time(1, perThread / 10 + 1, workload.round); // warm-up
    double single = 0.0;
    for (int threads : {1, 2, 4, 8})
    {
      double const seconds = Time(threads, perThread, workload.round);
      double const rate = threads * perThread / seconds;
      if (threads == 1)
        single = rate;
      std::printf("%-8s threads %d: %10.0f rounds/s, speed-up x%.2f\n", workload.name, threads, rate,
                  rate / single);
    }
  }
  return 0;
}
