/*
 * Public entry point of the export library `vusk`: VUSK_write turns a model of the
 * geometry kernel into a curved boundary model of the RQ library and writes it as a
 * VUSK file.
 *
 * Contract:
 *  - The kernel model is only read; the caller keeps it and its kernel context.
 *  - Everything the export builds (database, foreign-entity mapper, error handler) is
 *    made and released inside the call; only the file outlives it.
 *  - Threads: one export at a time per process. The call registers its own error handler
 *    and a dictionary-attribute registry process-wide for its duration, and must not run
 *    beside another export or other use of the RQ library.
 *  - Errors: a status is returned and no exception leaves the call.
 *      0    the walk, the repair and the writing succeeded
 *     -2    model is NULL
 *     -3    the object is not a kernel object (wrong magic number)
 *     -18   the object is not a kernel model
 *     -19   nothing is written and a file already at the name stays as it was: the model
 *           holds no solid or sheet body; the model size cannot hold the model (the
 *           model's box must lie within plus and minus the size and span at least 1e-4
 *           of it); the walk or the repair failed; the curved models hold fewer faces
 *           than the kernel's solid and sheet bodies; or the file could not be written.
 *           Each but the last logs "VUSK_write:  <why>, <name> not written!".
 *     -13   the boundary model could not be released afterwards
 *    Nothing is printed and no file is written for -2, -3 and -18.
 *  - asciiOut non-zero writes the XML text form, zero the binary form; verbose zero
 *    silences the library's progress messages (warnings and errors still appear);
 *    modelSize becomes the RQ model size of the tolerance set-up.
 */
#ifndef VUSK_VUSK_H
#define VUSK_VUSK_H

#include "kelvane/kelvane.h"

#ifdef __cplusplus
extern "C" {
#endif

int VUSK_write(kvo model, const char *filename, int asciiOut, int verbose, float modelSize);

#ifdef __cplusplus
}
#endif

#endif
