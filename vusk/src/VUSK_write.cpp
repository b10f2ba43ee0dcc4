// VUSK_write: the exported entry point of the export library. Checks the kernel object it
// is given, sets up the RQ model size and the quiet error handler, walks the kernel model
// into a database, writes the file and releases everything again. See vusk/vusk.h.
#include "vusk/vusk.h"

#include <cstdio>

#include "rq/base/CharString.h"
#include "rq/base/Time.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/GeometrySession.h"
#include "rq/object/Database.h"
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
  // A model the repair could not mend is not written: the file at the name stays as it was.
  if (repairFailed)
  {
    ErrorLogger::LogError(RQ::CharString::Sprintf("VUSK_write:  Repair failed, %s not written!\n", filename));
    return status;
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
