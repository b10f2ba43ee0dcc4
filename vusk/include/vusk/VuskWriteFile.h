// Writing the export's database: every entity of the database (listed by class, their
// support found by the writer) goes to one VUSK file, as XML text or as binary, through the
// library's native file writer. The header carries the library's own package name, version
// and date and no application.
//
// Errors: a file that cannot be opened logs the error "WriteFile:  Cannot open %s!" and
// gives Cannot_write_file (8); a file that cannot be closed (its last bytes did not reach
// the disk) logs "WriteFile:  Cannot close %s!" and gives 8; otherwise the queueing or
// writing status is returned. The file is closed in every case once opened, also while an
// exception passes.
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
