// Writing the export's database: every entity of the database (listed by class, their
// support found by the writer) goes to one VUSK file, as XML text or as binary, through the
// library's native file writer. The header carries the library's own package name, version
// and date and no application.
//
// The file is written through a ReplacingFile (rq/object/ReplacingFile.h): a temporary
// file beside the target, synced and renamed over it only when the whole file was written,
// so a failure or a kill at any moment leaves the old file whole; a symbolic link stays a
// link and a replaced file keeps its mode.
//
// Errors: a file that cannot be opened, written, closed or renamed logs the error
// "WriteFile:  Cannot open %s (%s)!" (or write, close, rename) with the system's reason
// and gives Cannot_write_file (8); otherwise the queueing or writing status is returned.
//
// Threads: the entities must not change while the file is written.
#ifndef VUSK_VUSKWRITEFILE_H
#define VUSK_VUSKWRITEFILE_H

#include "rq/base/Error.h"

namespace RQ
{
class Database;
class ForeignEntityMapper;
}

namespace VUSK
{

// Writes all entities of database to fileName; ascii selects the text stream. feMapper is
// not needed for the writing and may be null.
RQ::Error WriteFile(char const* fileName, RQ::Database const* database, bool ascii,
                    RQ::ForeignEntityMapper const* feMapper);

} // namespace VUSK

#endif
