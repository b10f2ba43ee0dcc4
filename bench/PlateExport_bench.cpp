// The export of large models, phase by phase: plates with n x n through-holes, round
// (one cylindrical face each: 6 + n^2 faces, n = 10, 20, 40, 80) and square (four planar
// faces each: 6 + 4 n^2 faces, n = 5, 10, 20, 40), from about 100 to 6,400 faces. Each plate
// is cut by OpenCASCADE (one Boolean of the box with every hole), written as STEP into a
// temporary folder and read back through the kernel layer, then converted by VUSK_write
// (binary form, the file kept in the same folder). Per plate, one line: the faces and the
// wall seconds of
//   load    KV_loadModel of the STEP file (the kernel's reader, not the export's time)
//   walk    VUSK_write from its start to the start of the repair (the walk of the model)
//   repair  the post-import repair and assembly
//   write   the writing of the file
//   release the release of the export's database after the file is written
//   ours    the whole call of VUSK_write, from the walk to the release
// then, per kind, a line of each phase's exponent: the slope of a least-squares fit of
// log(seconds) against log(faces) over the sizes run. The phases are told apart by the
// progress messages of the export (run verbose, the messages timed but not printed). The
// kernel reads STEP files within KV_READTIME seconds (300): the largest round plate needs
// more on a busy machine (KV_READTIME=3000 PlateExport_bench).
//
//   PlateExport_bench             every plate up to 6,406 faces
//   PlateExport_bench F           the plates of at most F faces
//   PlateExport_bench round|square n   one plate (a line, no fit)
//   PlateExport_bench --keep DIR ...   the same, each export written in the text form and
//                                 kept in DIR (round10.a.vusk, ...; write then times the
//                                 text form), so that the exports of two versions can be
//                                 compared with bench/compare_exports.py
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pnt.hxx>

#include "kelvane/kelvane.h"
#include "rq/base/CharString.h"
#include "rq/object/ErrorHandler.h"
#include "rq/object/ErrorLogger.h"
#include "vusk/vusk.h"

namespace
{

double nowSeconds()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Standard output sent to /dev/null while the object lives (OpenCASCADE's STEP writer
// and the export print their progress there).
class Silenced
{
public:
  Silenced()
  {
    std::fflush(stdout);
    kept_ = ::dup(1);
    int const nothing = ::open("/dev/null", O_WRONLY);
    ::dup2(nothing, 1);
    ::close(nothing);
  }
  ~Silenced()
  {
    std::fflush(stdout);
    ::dup2(kept_, 1);
    ::close(kept_);
  }
  Silenced(Silenced const&) = delete;
  Silenced& operator=(Silenced const&) = delete;

private:
  int kept_ = -1;
};

// Keeps the times of the export's phase messages and prints nothing.
class PhaseClock : public RQ::ErrorHandler
{
public:
  double repairStart = 0, repairEnd = 0, writeStart = 0, writeEnd = 0;

  void HandleDebug(RQ::CharString const&) override {}
  void HandleInfo(RQ::CharString const& text) override
  {
    char const* const t = text.ConstData();
    if (repairStart == 0 && std::strstr(t, "About to postprocess") && std::strstr(t, "models"))
      repairStart = nowSeconds();
    else if (std::strstr(t, "Finished postprocessing ++"))
      repairEnd = nowSeconds();
    else if (std::strncmp(t, "Writing database to", 19) == 0)
      writeStart = nowSeconds();
    else if (std::strncmp(t, "Write succeeded", 15) == 0)
      writeEnd = nowSeconds();
  }
  void HandleWarning(RQ::CharString const&) override {}
  void HandleError(RQ::CharString const&) override {}
};

// A plate of n x n unit cells, 0.25 thick, with a hole through the middle of each: a
// cylinder of radius 0.3 or a square of side 0.5.
TopoDS_Shape Plate(bool round, int n)
{
  double const t = 0.25;
  TopoDS_Shape const box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), n, n, t).Shape();
  TopTools_ListOfShape tools;
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
    {
      double const x = i + 0.5, y = j + 0.5;
      if (round)
        tools.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, -t), gp::DZ()), 0.3, 3 * t).Shape());
      else
        tools.Append(BRepPrimAPI_MakeBox(gp_Pnt(x - 0.25, y - 0.25, -t), 0.5, 0.5, 3 * t).Shape());
    }
  TopTools_ListOfShape arguments;
  arguments.Append(box);
  BRepAlgoAPI_Cut cut;
  cut.SetArguments(arguments);
  cut.SetTools(tools);
  cut.Build();
  if (!cut.IsDone())
  {
    std::fprintf(stderr, "the Boolean of the %s plate %d failed\n", round ? "round" : "square", n);
    std::exit(1);
  }
  return cut.Shape();
}

int faceCount(TopoDS_Shape const& shape)
{
  int n = 0;
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
    n++;
  return n;
}

struct Figures
{
  int faces = 0;
  double load = 0, walk = 0, repair = 0, write = 0, release = 0, call = 0;
  double ours() const { return call; }
};

// With `kept` not empty the export is written in the text form into that folder.
Figures runPlate(bool round, int n, std::filesystem::path const& folder, std::filesystem::path const& kept)
{
  Figures f;
  TopoDS_Shape const plate = Plate(round, n);
  f.faces = faceCount(plate);
  std::string const stem = (folder / ((round ? "round" : "square") + std::to_string(n))).string();
  STEPControl_Writer writer;
  bool written = false;
  {
    Silenced quiet;
    written = writer.Transfer(plate, STEPControl_AsIs) == IFSelect_RetDone &&
              writer.Write((stem + ".step").c_str()) == IFSelect_RetDone;
  }
  if (!written)
  {
    std::fprintf(stderr, "cannot write %s.step\n", stem.c_str());
    std::exit(1);
  }

  kvo context = nullptr, model = nullptr;
  if (KV_open(&context) != KV_SUCCESS)
    std::exit(1);
  KV_setOutLevel(context, 0);
  double const t0 = nowSeconds();
  int const loaded = KV_loadModel(context, 0, (stem + ".step").c_str(), &model);
  double const t1 = nowSeconds();
  if (loaded != KV_SUCCESS)
  {
    std::fprintf(stderr, "KV_loadModel of %s.step = %d\n", stem.c_str(), loaded);
    std::exit(1);
  }
  PhaseClock clock;
  RQ::ErrorLogger::Register_ErrorHandler(&clock);
  double t2 = 0;
  int status = 0;
  {
    Silenced quiet;  // the export prints its model size
    t2 = nowSeconds();
    std::string const output =
      kept.empty() ? stem + ".b.vusk"
                   : (kept / ((round ? "round" : "square") + std::to_string(n) + ".a.vusk")).string();
    status = VUSK_write(model, output.c_str(), kept.empty() ? 0 : 1, 1, 1000.0f);
  }
  double const t3 = nowSeconds();
  RQ::ErrorLogger::Register_ErrorHandler(RQ::ErrorHandler::DefaultImplementation());
  KV_close(context);
  if (status != 0 || clock.repairStart == 0 || clock.writeEnd == 0)
  {
    std::fprintf(stderr, "VUSK_write of %s = %d\n", stem.c_str(), status);
    std::exit(1);
  }
  f.load = t1 - t0;
  f.walk = clock.repairStart - t2;
  f.repair = clock.repairEnd - clock.repairStart;
  f.write = clock.writeEnd - clock.writeStart;
  f.release = t3 - clock.writeEnd;
  f.call = t3 - t2;
  return f;
}

// The slope of the least-squares line through (log x, log y).
double exponent(std::vector<double> const& x, std::vector<double> const& y)
{
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int const m = static_cast<int>(x.size());
  for (int i = 0; i < m; i++)
  {
    double const lx = std::log(x[i]), ly = std::log(std::max(y[i], 1e-6));
    sx += lx;
    sy += ly;
    sxx += lx * lx;
    sxy += lx * ly;
  }
  return (m * sxy - sx * sy) / (m * sxx - sx * sx);
}

void printLine(char const* kind, int n, Figures const& f)
{
  std::printf("%-6s n=%-3d faces %5d  load %8.3f s  walk %8.3f s  repair %8.3f s  write %8.3f s  release %8.3f s  "
              "ours %8.3f s\n",
              kind, n, f.faces, f.load, f.walk, f.repair, f.write, f.release, f.ours());
  std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
  std::filesystem::path const folder = std::filesystem::temp_directory_path() /
                                       ("PlateExport_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::path kept;
  if (argc >= 3 && std::strcmp(argv[1], "--keep") == 0)
  {
    kept = argv[2];
    std::filesystem::create_directories(kept);
    argc -= 2;
    argv += 2;
  }
  if (argc == 3)
  {
    bool const round = std::strcmp(argv[1], "round") == 0;
    int const n = std::atoi(argv[2]);
    printLine(round ? "round" : "square", n, runPlate(round, n, folder, kept));
    std::filesystem::remove_all(folder);
    return 0;
  }
  int const maxFaces = argc == 2 ? std::atoi(argv[1]) : 6406;
  struct Kind
  {
    char const* name;
    bool round;
    std::vector<int> sizes;
  };
  for (Kind const& kind : {Kind{"round", true, {10, 20, 40, 80}}, Kind{"square", false, {5, 10, 20, 40}}})
  {
    std::vector<double> faces, load, walk, repair, write, release, ours;
    for (int n : kind.sizes)
    {
      int const expected = kind.round ? 6 + n * n : 6 + 4 * n * n;
      if (expected > maxFaces)
        break;
      Figures const f = runPlate(kind.round, n, folder, kept);
      printLine(kind.name, n, f);
      faces.push_back(f.faces);
      load.push_back(f.load);
      walk.push_back(f.walk);
      repair.push_back(f.repair);
      write.push_back(f.write);
      release.push_back(f.release);
      ours.push_back(f.ours());
    }
    if (faces.size() >= 2)
      std::printf("%-6s exponent against faces (%d sizes)  load %.2f  walk %.2f  repair %.2f  write %.2f  "
                  "release %.2f  ours %.2f\n",
                  kind.name, static_cast<int>(faces.size()), exponent(faces, load), exponent(faces, walk),
                  exponent(faces, repair), exponent(faces, write), exponent(faces, release), exponent(faces, ours));
  }
  std::filesystem::remove_all(folder);
  return 0;
}
