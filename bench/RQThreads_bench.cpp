// RQThreads_bench: how per-entity work of the RQ library scales with threads. Each thread
// works on entities of its own, so nothing is shared but the library's process-wide
// state (registries, pools, the form caches' gates, the broadcast gate, the set
// markers). Workloads:
//   tori     a torus made, its box asked (which builds and caches its Bezier-form
//            B-spline surface), eight points projected onto it, the torus deleted;
//   copies   a B-spline curve of the thread's own copied (mapper, copy events) and the
//            copy deleted;
//   changes  change events broadcast to an entity of the thread's own that carries a
//            cached form (the broadcast reaches the form cache, which drops it);
//   booleans a box minus a cylinder through its top face: both operands, imported from
//            the geometry kernel into the thread's own database before the timing,
//            copied into that database, the copies subtracted (imprint, trim, glue,
//            finish, integrity check) and the result deleted (the messages of its
//            checks are dropped);
//   writes   the thread's own database (the box and the cylinder) written as a binary
//            native file into memory (support scan, UID mapper, every record).
// Every workload runs a fixed number of rounds per thread at 1, 2, 4 and 8 threads; one
// line per figure: the rounds per second of all threads together and the speed-up over
// one thread. The host's load average is printed first: the figures mean something only
// on free cores.
//
// Usage: RQThreads_bench [rounds per thread, default 400] [workload names: all when none]
// (the Booleans run a fortieth of the rounds, the changes twice as many and the copies,
// which take microseconds each, 250 times as many, so that each of their figures is
// timed over a good part of a second).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "kelvane/kelvane.h"
#include "rq/base/BinaryDataStream.h"
#include "rq/base/UnformattedCStream.h"
#include "rq/curved/BooleanOp.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/Geometry.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/Database.h"
#include "rq/object/ErrorHandler.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/EntityList.h"
#include "rq/object/ForeignEntityMapper.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/operations/OperationsServices.h"
#include "rq/surfaces/SurfacesServices.h"
#include "rq/surfaces/Torus.h"
#include "vusk/VuskAttributes.h"
#include "vusk/VuskWalk.h"

namespace
{

// Seconds taken by `threads` threads each running `round` `rounds` times, started together;
// `round` is given the thread's number (0 to threads - 1).
double Time(int threads, int rounds, std::function<void(int)> const& round)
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
    workers.emplace_back([&, t] {
      if (waiting.fetch_sub(1) == 1)
        started = now();
      while (waiting.load() > 0)
        std::this_thread::yield();
      for (int r = 0; r < rounds; r++)
        round(t);
    });
  for (std::thread& worker : workers)
    worker.join();
  return (now() - started.load()) * 1e-9;
}

// A torus of the thread's own: its form built through its box, points projected.
void Torus_Round(int)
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
void Copy_Round(int)
{
  thread_local RQ::BSplineCurve* const curve = Circle_BSpline();
  RQ::Entity* const copy = curve->Copy(false);
  if (!copy)
    std::abort();
  copy->Delete();
}

// Change events on a private torus whose form is cached again after each.
void Change_Round(int)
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

constexpr int MaxThreads = 8;

// Drops every message: the Boolean's checks note the closed string edges of its result,
// and the figures are of the work, not of the printing.
class QuietHandler : public RQ::ErrorHandler
{
public:
  void HandleDebug(RQ::CharString const&) override {}
  void HandleInfo(RQ::CharString const&) override {}
  void HandleWarning(RQ::CharString const&) override {}
  void HandleError(RQ::CharString const&) override {}
};

// A box and a cylinder through its top face, made by the geometry kernel and walked into
// a database of their own; the kernel context is closed once the walk is done.
struct PrivateModels
{
  RQ::Database* database = nullptr;
  RQ::ForeignEntityMapper* mapper = nullptr;
  RQ::CurvedModel* box = nullptr;
  RQ::CurvedModel* cylinder = nullptr;
};
PrivateModels privateModels[MaxThreads];

bool Import(PrivateModels* models)
{
  kvo context = nullptr;
  if (KV_open(&context) != KV_SUCCESS)
    return false;
  KV_setOutLevel(context, 0);
  double const boxData[6] = {0, 0, 0, 1, 1, 1};
  double const cylinderData[7] = {0.5, 0.5, 0.5, 0.5, 0.5, 1.5, 0.25};
  kvo bodies[2] = {nullptr, nullptr};
  kvo model = nullptr;
  bool made = KV_makeSolidBody(context, KV_BOX, boxData, &bodies[0]) == KV_SUCCESS &&
              KV_makeSolidBody(context, KV_CYLINDER, cylinderData, &bodies[1]) == KV_SUCCESS &&
              KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, 2, bodies, nullptr, &model) == KV_SUCCESS;
  if (made)
  {
    models->database = new RQ::Database();
    made = VUSK::ParseModel(model, models->database, false, &models->mapper) == RQ::Error::No_errors;
  }
  if (made)
  {
    models->box = RQ::CurvedModel::Downcast(models->mapper->ForeignEnt_Inquire_NativeEnt(
      static_cast<unsigned long>(VUSK::Walk_Key(VUSK::WalkClass::Body, 1, 0))));
    models->cylinder = RQ::CurvedModel::Downcast(models->mapper->ForeignEnt_Inquire_NativeEnt(
      static_cast<unsigned long>(VUSK::Walk_Key(VUSK::WalkClass::Body, 2, 0))));
  }
  KV_close(context);
  return made && models->box && models->cylinder;
}

// The thread's box minus its cylinder, on copies of both; the result deleted.
void Boolean_Round(int thread)
{
  PrivateModels const& models = privateModels[thread];
  RQ::CurvedModel* const box = models.box->Copy_InDatabase();
  RQ::CurvedModel* const cylinder = models.cylinder->Copy_InDatabase();
  if (!box || !cylinder)
    std::abort();
  RQ::EntityList<RQ::CurvedModel> results;
  RQ::EntityList<RQ::Geometry> geometry;
  bool changed = false;
  if (box->Op_Boolean(cylinder, RQ::Subtraction, 1e-6, &results, &geometry, &changed) != RQ::Error::No_errors ||
      !changed || results.Size() < 1)
    std::abort();
  RQ::EntityList<RQ::Entity> made;
  for (int i = 0; i < results.Size(); i++)
    made.Append(results[i]);
  RQ::Entity::Delete_Multiple(&made);
}

// The thread's database written as a binary native file into a buffer of the thread's
// own (a memory stream: no system call, no disk).
void Write_Round(int thread)
{
  RQ::EntityList<RQ::Entity> members;
  if (privateModels[thread].database->InquireByClassID_Entities(RQ::Entity::Static_ClassID(), members, false) !=
      RQ::Error::No_errors)
    std::abort();
  thread_local std::vector<char> buffer(std::size_t(1) << 22);
  std::FILE* const sink = fmemopen(buffer.data(), buffer.size(), "wb");
  if (!sink)
    std::abort();
  RQ::Error written;
  {
    RQ::UnformattedCStream raw(sink);
    RQ::BinaryDataStream stream(&raw);
    RQ::NativeFileWriter writer(&stream, nullptr, 0);
    written = writer.Queue_Entities(&members);
    if (written == RQ::Error::No_errors)
      written = writer.Write_Data();
  }
  if (std::fclose(sink) != 0 || written != RQ::Error::No_errors)
    std::abort();
}

} // namespace

int main(int argc, char** argv)
{
  int const rounds = argc > 1 ? std::atoi(argv[1]) : 400;
  RQ::BSplineServices::Install();
  RQ::SurfacesServices::Install();
  OperationsServices::Install();
  VUSK::Export_DictionaryRegistry();
  QuietHandler quiet;
  RQ::ErrorLogger::Register_ErrorHandler(&quiet);
  // The walk prints notes of its surface conversion on standard output: they go nowhere.
  std::fflush(stdout);
  int const output = dup(STDOUT_FILENO);
  int const nowhere = open("/dev/null", O_WRONLY);
  if (output < 0 || nowhere < 0 || dup2(nowhere, STDOUT_FILENO) < 0)
    return 1;
  close(nowhere);
  bool imported = true;
  for (PrivateModels& models : privateModels)
    imported = imported && Import(&models);
  std::fflush(stdout);
  dup2(output, STDOUT_FILENO);
  close(output);
  if (!imported)
  {
    std::fprintf(stderr, "RQThreads_bench: the box and the cylinder could not be imported\n");
    return 1;
  }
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
    void (*round)(int);
    double scale; // rounds per thread, per round asked
  };
  Workload const workloads[] = {{"tori", &Torus_Round, 1},
                                {"copies", &Copy_Round, 250},
                                {"changes", &Change_Round, 2},
                                {"booleans", &Boolean_Round, 0.025},
                                {"writes", &Write_Round, 1}};
  for (Workload const& workload : workloads)
  {
    bool asked = argc <= 2;
    for (int a = 2; a < argc; a++)
      asked = asked || std::strcmp(argv[a], workload.name) == 0;
    if (!asked)
      continue;
    int const perThread = std::max(1, static_cast<int>(std::lround(rounds * workload.scale)));
    Time(1, perThread / 10 + 1, workload.round); // warm-up
    double single = 0.0;
    for (int threads : {1, 2, 4, 8})
    {
      double const seconds = Time(threads, perThread, workload.round);
      double const rate = threads * perThread / seconds;
      if (threads == 1)
        single = rate;
      std::printf("%-8s threads %d: %10.1f rounds/s, speed-up x%.2f\n", workload.name, threads, rate,
                  rate / single);
    }
  }
  for (PrivateModels& models : privateModels)
  {
    models.database->Delete();
    delete models.mapper;
  }
  RQ::ErrorLogger::Register_ErrorHandler(nullptr);
  return 0;
}
