// InteriorShellSeparation: the step that the separations of listed faces and listed sheets
// share (the curved and mesh model trimmers, MeshModel::Op_Separate_ListedSheets): the
// interior shells of a model's finite regions that are listed apart from their region's
// first shell move into models of their own.
//
// Model_Remove_ListedInteriorShells(model, separately, shellListed, append): for every
// region after the head region (the infinite one) with more than one shell, shellListed(s)
// tells whether shell s holds listed faces or sheets; each further shell listed otherwise
// than the region's first shell (every further shell when `separately`) is taken out with
// Model::Op_Remove_Interior_Shell, and the model it makes (when one is made, also on
// failure) is handed to append(Model*). The first failure ends the step and is answered.
// Threads: as the model's own operations (one thread per model).
#ifndef RQ_TOPOLOGY_INTERIORSHELLSEPARATION_H
#define RQ_TOPOLOGY_INTERIORSHELLSEPARATION_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Model.h"
#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"

namespace RQ
{

template<class ShellListed, class AppendModel>
Error Model_Remove_ListedInteriorShells(Model* model, bool separately, ShellListed shellListed, AppendModel append)
{
  EntityList<Region> regions;
  model->Inquire_Regions(&regions, nullptr);
  for (int r = 1; r < regions.Size(); r++)
  {
    EntityList<Shell> shells;
    regions[r]->Inquire_Shells(&shells, nullptr);
    if (shells.Size() < 2)
      continue;
    bool const firstListed = shellListed(shells[0]);
    for (int s = 1; s < shells.Size(); s++)
    {
      if (!separately && shellListed(shells[s]) == firstListed)
        continue;
      Model* made = nullptr;
      Error const removed = model->Op_Remove_Interior_Shell(shells[s], &made);
      if (made)
        append(made);
      if (removed != Error::No_errors)
        return removed;
    }
  }
  return Error::No_errors;
}

} // namespace RQ

#endif
