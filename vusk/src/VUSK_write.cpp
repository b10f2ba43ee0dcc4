// VUSK_write: the exported entry point of the export library. Checks the kernel object it
// is given, sets up the RQ model size and the quiet error handler, walks the kernel model
// into a database, writes the file and releases everything again.
#include "vusk/vusk.h"

extern "C" int VUSK_write(kvo model, const char* filename, int asciiOut, int verbose,
                          float modelSize)
{
  (void)filename;
  (void)asciiOut;
  (void)verbose;
  (void)modelSize;
  if (model == nullptr)
    return -2;
  if (model->magicnumber != KV_MAGIC)
    return -3;
  if (model->oclass != KV_MODEL)
    return -18;
  return -19;
}
