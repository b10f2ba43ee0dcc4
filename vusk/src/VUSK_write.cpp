// VUSK_write: the exported entry point of the export library. Checks the kernel object it
// is given, sets up the RQ model size and the quiet error handler, walks the kernel model
// into a database, writes the file and releases everything again. See vusk/vusk.h.
#include "vusk/vusk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "rq/base/CharString.h"
#include "rq/base/Time.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/GeometrySession.h"
#include "rq/curved/CurvedModel.h"
#include "rq/object/Database.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorHandler.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/ForeignEntityMapper.h"
#include "vusk/NOPErrorHandler.h"
#include "vusk/VuskAttributes.h"
#include "vusk/VuskKernel.h"
#include "vusk/VuskWalk.h"
#include "vusk/VuskWriteFile.h"

namespace
{

using RQ::Error;
using RQ::ErrorLogger;

constexpr int Status_Done = 0;
constexpr int Status_NoModel = -2;
constexpr int Status_NotKernelObject = -3;
constexpr int Status_NotModel = -18;
constexpr int Status_Failed = -19;
constexpr int Status_NotReleased = -13;

void Log_Elapsed(RQ::Time const& clock)
{
  ErrorLogger::LogInfo(RQ::CharString::Sprintf("Elapsed CPU Time (secs) = %.2f\n", clock.ElapsedSecs()));
}

// The model size bounds the model from both sides: the model lies inside the box of plus
// and minus the size, and its largest extent is at least this part of the size (below
// it, the fitting tolerances, a millionth of the size, are no longer small against the
// model's features and the repair drops faces).
constexpr double MinExtent_Ratio = 1e-4;

// What the kernel model holds for the walk: the solid and sheet bodies (wire and face
// bodies are left out), their faces and the box around them.
struct WalkedBodies
{
  int bodies = 0;
  int skipped = 0;
  long faces = 0;
  double box[6] = {0, 0, 0, 0, 0, 0};
  bool boxKnown = false;
};

WalkedBodies Inquire_WalkedBodies(kvo model)
{
  WalkedBodies walked;
  VUSK::KernelTopology topology;
  if (VUSK::Kernel_Inquire_Topology(model, topology) != 0 || topology.children == nullptr)
    return walked;
  for (int i = 0; i < topology.nChildren; i++)
  {
    VUSK::KernelTopology body;
    if (VUSK::Kernel_Inquire_Topology(topology.children[i], body) != 0)
      continue;
    if (body.typeCode == VUSK::Kernel_WireBody || body.typeCode == VUSK::Kernel_FaceBody)
    {
      walked.skipped++;
      continue;
    }
    walked.bodies++;
    int n = 0;
    if (KV_getBodyTopos(topology.children[i], nullptr, KV_FACE, &n, nullptr) == 0)
      walked.faces += n;
    double box[6];
    if (KV_getBoundingBox(topology.children[i], box) != 0)
      continue;
    if (!walked.boxKnown)
      std::copy(box, box + 6, walked.box);
    for (int k = 0; k < 3; k++)
    {
      walked.box[k] = std::min(walked.box[k], box[k]);
      walked.box[k + 3] = std::max(walked.box[k + 3], box[k + 3]);
    }
    walked.boxKnown = true;
  }
  return walked;
}

// Whether the model size holds the model's box (see MinExtent_Ratio); logs why not.
bool ModelSize_Holds(WalkedBodies const& walked, double size, char const* filename)
{
  if (!walked.boxKnown)
    return true;
  double reach = 0.0, extent = 0.0;
  for (int k = 0; k < 3; k++)
  {
    reach = std::max(reach, std::max(std::fabs(walked.box[k]), std::fabs(walked.box[k + 3])));
    extent = std::max(extent, walked.box[k + 3] - walked.box[k]);
  }
  if (!std::isfinite(reach) || !std::isfinite(extent))
  {
    ErrorLogger::LogError(RQ::CharString::Sprintf("VUSK_write:  The model's box is not finite, %s not written!\n",
                                                  filename));
    return false;
  }
  if (reach > size || extent < size * MinExtent_Ratio)
  {
    ErrorLogger::LogError(RQ::CharString::Sprintf(
      "VUSK_write:  Model size %g cannot hold the model (extent %g, reaching %g from the origin: it must lie "
      "within the model size and span at least %g of it), %s not written!\n",
      size, extent, reach, MinExtent_Ratio, filename));
    return false;
  }
  return true;
}

// The faces of the database's curved models (what the file holds of the model).
long Count_Faces(RQ::Database const* database)
{
  RQ::EntityList<RQ::CurvedModel> models;
  if (database->Inquire_Entities(models, false) != Error::No_errors)
    return -1;
  long faces = 0;
  for (int i = 0; i < models.Size(); i++)
  {
    int count = 0;
    models[i]->Inquire_Faces(nullptr, &count);
    faces += count;
  }
  return faces;
}

// What one export makes and releases.
struct ExportRun
{
  RQ::Database* database = nullptr;
  RQ::ForeignEntityMapper* feMapper = nullptr;
  RQ::Time clock;
};

// Walks the model into the run's database and writes the file: 0 or -19.
int Walk_AndWrite(ExportRun& run, kvo model, char const* filename, int asciiOut, int verbose, float modelSize)
{
  double const size = modelSize;
  RQ::Tolerance::SetModelSize(size);
  std::printf("RQ ModelSize: %g\n", size);
  WalkedBodies const walked = Inquire_WalkedBodies(model);
  if (walked.bodies == 0)
  {
    ErrorLogger::LogError(RQ::CharString::Sprintf(
      "VUSK_write:  The model holds no solid or sheet body (%d wire or face bodies left out), %s not written!\n",
      walked.skipped, filename));
    return Status_Failed;
  }
  if (!ModelSize_Holds(walked, size, filename))
    return Status_Failed;
  run.database = new RQ::Database();  // released through Entity::Delete below
  VUSK::Export_DictionaryRegistry();

  int status = Status_Done;
  run.clock = RQ::Time();
  bool repairFailed = false;
  if (VUSK::ParseModel(model, run.database, verbose != 0, &run.feMapper, &repairFailed) != Error::No_errors)
  {
    ErrorLogger::LogInfo("Read failed...\n");
    status = Status_Failed;
  }
  else
  {
    ErrorLogger::LogInfo("Read succeeded...\n");
  }
  Log_Elapsed(run.clock);
  run.database->Print_Summary();
  // A model the walk or the repair could not build whole is not written: the file at the
  // name stays as it was.
  if (repairFailed)
  {
    ErrorLogger::LogError(RQ::CharString::Sprintf("VUSK_write:  Repair failed, %s not written!\n", filename));
    return status;
  }
  if (status != Status_Done)
  {
    ErrorLogger::LogError(RQ::CharString::Sprintf("VUSK_write:  Walk failed, %s not written!\n", filename));
    return status;
  }
  long const faces = Count_Faces(run.database);
  if (faces < walked.faces)
  {
    ErrorLogger::LogError(RQ::CharString::Sprintf(
      "VUSK_write:  %ld of the model's %ld faces exported, %s not written!\n", faces, walked.faces, filename));
    return Status_Failed;
  }

  ErrorLogger::LogInfo(RQ::CharString::Sprintf("Writing database to %s...\n", filename));
  run.clock = RQ::Time();
  if (VUSK::WriteFile(filename, run.database, asciiOut != 0, run.feMapper) != Error::No_errors)
  {
    ErrorLogger::LogInfo("Write failed...\n");
    status = Status_Failed;
  }
  else
  {
    ErrorLogger::LogInfo("Write succeeded...\n");
  }
  Log_Elapsed(run.clock);
  return status;
}

// Releases what the run made; -13 when the database cannot be deleted, else `status`.
int Release(ExportRun& run, int status)
{
  delete run.feMapper;
  run.feMapper = nullptr;
  // The dictionary-attribute registry stays: the library hands out the same one for the
  // life of the process, so a later export finds it alive.
  if (run.database)
  {
    ErrorLogger::LogInfo("Destroying database and its contents...\n");
    run.clock = RQ::Time();
    RQ::Database* const database = run.database;
    run.database = nullptr;
    if (database->Delete() != Error::No_errors)
      status = Status_NotReleased;
    ErrorLogger::LogInfo("Finished destroying database and its contents...\n");
    Log_Elapsed(run.clock);
  }
  RQ::GeometrySession::Flush();
  return status;
}

} // namespace

extern "C" int VUSK_write(kvo model, const char* filename, int asciiOut, int verbose, float modelSize)
{
  if (model == nullptr)
    return Status_NoModel;
  VUSK::KernelHeader const header = VUSK::Kernel_Inquire_Header(model);
  if (header.magicNumber != VUSK::Kernel_ObjectMagic)
    return Status_NotKernelObject;
  if (header.classCode != VUSK::Kernel_ModelClass)
    return Status_NotModel;

  VUSK::NOPErrorHandler quiet;
  if (verbose == 0)
    ErrorLogger::Register_ErrorHandler(&quiet);
  // No exception leaves this C entry point: one caught gives -19 once the run is
  // released and the default handler is back.
  ExportRun run;
  bool caught = false;
  int status = Status_Failed;
  // A missing file name is a file that cannot be opened.
  char const* const name = filename ? filename : "";
  try
  {
    status = Walk_AndWrite(run, model, name, asciiOut, verbose, modelSize);
  }
  catch (...)
  {
    caught = true;
  }
  try
  {
    status = Release(run, status);
  }
  catch (...)
  {
    caught = true;
  }
  if (verbose == 0)
    ErrorLogger::Register_ErrorHandler(RQ::ErrorHandler::DefaultImplementation());
  return caught ? Status_Failed : status;
}
