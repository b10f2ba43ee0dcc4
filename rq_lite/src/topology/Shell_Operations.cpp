// Shell: killing a shell with its sheets, moving sheet sides between shells, splitting
// sides off into a new shell, merging shells (and their regions), and merging the shells
// that meet across a coedge, around a loop or around an edge.
#include "rq/topology/Shell.h"

#include "rq/object/DeleteEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/TopologyFactory.h"
#include "TopologyRing.h"

namespace RQ
{

// Changes which sheet sides belong to which shell, and removes the shells and regions this leaves
// empty. Op_Transfer_OrientedSheets does the moving for both splitting and merging, and kills the
// source shell once its last side has gone. Separation repeats Op_Split until the rest is
// connected, while the coedge, loop and edge operations find neighbouring shells and hand them to
// Op_Merge. Signs are reset where the set of sheets changes, and events tell listeners about
// merges, splits and deletions. After a merge the absorbed shell must not be used again.
Error Shell::Op_Kill()
{
  // Sent while the shell still has its region and sheets. A failure is remembered, but the killing
  // goes on.
  Error result = DeleteEvent(this).Broadcast();
  unsigned char side = 0;
  while (Sheet* const sheet = Inquire_AnyOrientedSheet(&side))
  {
    if (side == 1 && sheet->sts_p_[0] && sheet->sts_p_[0] != this)
    {
      // Both sides onto this shell, so that killing the sheet merges nothing.
      sheet->Low_Remove_From_Shell(true);
      // The back is already here, so Low_Add_Sheet only shifts the ring links to the front slots
      // and the sheet keeps its place.
      Low_Add_Sheet(sheet, true);
    }
    Error const killed = sheet->Op_Kill();
    if (killed != Error::No_errors)
      result = killed;
    // A sheet that refused to go (its shells could not be merged) would come round again
    // for ever: the kill stops there and the shell stays.
    if (sst_p_ == sheet)
      return killed != Error::No_errors ? killed : Error(Error::Invalid_topology);
  }
  // Comes after the loop because the sheets are killed while the shell still belongs to its region
  // and model.
  Low_Remove_From_Region();
  Delete();
  return result;
}

// Moves sides from one common source shell to this one; sheets and sides run in parallel. An empty
// list is a success that changes nothing.
Error Shell::Op_Transfer_OrientedSheets(EntityList<Sheet> const* sheets, Array<unsigned char> const* sides)
{
  if (sheets->Size() == 0)
    return Error::No_errors;
  Shell* const source = (*sheets)[0]->sts_p_[(*sides)[0] == 0 ? 0 : 1];
  // All entries are checked before the first one moves, so a mixed list is refused with both
  // shells unchanged.
  for (int i = 1; i < sheets->Size(); i++)
    if ((*sheets)[i]->sts_p_[(*sides)[i] == 0 ? 0 : 1] != source)
    {
      ErrorLogger::LogError("Shell::Op_Transfer_OrientedSheets:  Oriented Sheets in different Shells!\n");
      return Error::Invalid_specification;
    }
  // A sheet listed with both sides moves in two steps: the first links it into the ring here, the
  // second finds it there and joins it.
  for (int i = 0; i < sheets->Size(); i++)
  {
    bool const front = (*sides)[i] == 0;
    (*sheets)[i]->Low_Remove_From_Shell(front);
    Low_Add_Sheet((*sheets)[i], front);
  }
  // The source may be null for sides that had no shell, or this shell itself. In neither case is
  // there anything to kill.
  if (source && source != this && !source->sst_p_)
    return source->Op_Kill();
  return Error::No_errors;
}

// The listed sides must belong to this shell and leave at least one behind: the transfer kills a
// source that it empties, and the steps below still use this shell. Op_Separate stops before that
// point.
Error Shell::Op_Split(EntityList<Sheet> const* sheets, Array<unsigned char> const* sides, Shell** made)
{
  *made = nullptr;
  Shell* shell = nullptr;
  // The new shell goes at the end of this shell's region, without a sign.
  Error const created = Inquire_Factory()->Create_Shell(sr_p_, SIGN_UNKNOWN, &shell);
  if (created != Error::No_errors)
    return created;
  *made = shell;
  // The new shell has already been handed out, so the caller knows of it even if the move or the
  // event fails.
  Error const moved = shell->Op_Transfer_OrientedSheets(sheets, sides);
  if (moved != Error::No_errors)
    return moved;
  // The cached sign described the sheets before the split. The event follows once both shells have
  // their final sheets.
  Reset_Sign();
  Error const split = SplitEvent(this, shell).Broadcast();
  if (split != Error::No_errors)
    return split;
  return Error::No_errors;
}

Error Shell::Separate_Sheets_()
{
  // Every sheet falls apart into its connected parts first, each in Inquire_Sheets order;
  // the last failure is kept.
  Error result;
  EntityList<Sheet> sheets;
  // Works on a copy of the ring, because separating a sheet may add new sheets to the shell during
  // the loop.
  Inquire_Sheets(&sheets, nullptr);
  for (int i = 0; i < sheets.Size(); i++)
  {
    EntityList<Sheet> parts;
    Error const status = sheets[i]->Op_Separate(&parts);
    if (status != Error::No_errors)
      result = status;
  }
  return result;
}

// Splits off one connected piece per pass until the rest is connected, and that rest stays in this
// shell. The piece with the given face goes first, if one is given. With pieces of 2, 2 and 1
// sides, the passes compare 2 with 5, 2 with 3 and 1 with 1, so two shells are made. An already
// connected shell leaves the list empty.
Error Shell::Op_Separate(EntityList<Shell>* shells, Face* face, unsigned char side)
{
  shells->Clear();
  Error result = Separate_Sheets_();
  for (;;)
  {
    // The given face serves the first pass only, since its side moves away with the first split.
    Face const* start = shells->Size() == 0 ? face : nullptr;
    unsigned char start_side = side;
    if (!start)
      start = Inquire_AnyOrientedFace(&start_side);
    if (!start)
    {
      ErrorLogger::LogError("INTERNAL ERROR:  Shell::Op_Separate:  Shell is empty!\n");
      return Error::Invalid_specification;
    }
    EntityList<Face> faces;
    Array<unsigned char> senses;
    Error const connected =
      ComplexTopologyInquirer::Face_Inquire_ConnectedOrientedFaces(start, start_side, &faces, &senses);
    if (connected != Error::No_errors)
      return connected;
    EntityList<Sheet> sheets;
    Array<unsigned char> sides;
    Error const oriented =
      ComplexTopologyInquirer::OrientedFaces_Inquire_OrientedSheets(&faces, &senses, &sheets, &sides);
    if (oriented != Error::No_errors)
      return oriented;
    int total = 0;
    for (int i = 0; i < sheets.Size(); i++)
    {
      if (sheets[i]->sts_p_[sides[i] == 0 ? 0 : 1] != this)
      {
        ErrorLogger::LogError("INTERNAL ERROR:  Shell::Op_Separate:  Adjacent oriented Sheets do not belong to this "
                              "Shell!\n");
        return Error::Invalid_specification;
      }
      int count = 0;
      sheets[i]->Inquire_Faces(nullptr, &count);
      total += count;
    }
    // The faces are compared by number: a sheet still in several parts has more faces than the
    // walk reached, and moving it whole would take unconnected faces along.
    if (total != faces.Size())
    {
      ErrorLogger::LogError("INTERNAL ERROR:  Shell::Op_Separate:  Sheet contains multiple islands of Faces!\n");
      return Error::Invalid_specification;
    }
    int own = 0;
    Inquire_OrientedSheets(nullptr, nullptr, &own);
    // The piece covers all that is left, so nothing more is split off. The status kept from
    // separating the sheets is reported here.
    if (sheets.Size() >= own)
      return result;
    Shell* made = nullptr;
    Error const split = Op_Split(&sheets, &sides, &made);
    // Added before the status is looked at, so the caller's list also holds a shell whose split
    // failed halfway.
    if (made)
      shells->Append(made);
    if (split != Error::No_errors)
      return split;
  }
}

// Takes over all sheet sides of the other shell, which dies when its last side leaves. Both must
// have a region and share a model. If the regions differ, they are merged too.
Error Shell::Op_Merge(Shell* other)
{
  // A shell absorbs itself without change (the steps below would announce a merge of the
  // shell into itself and move its sheets onto itself).
  if (other == this)
    return Error::No_errors;
  Region* const region = sr_p_;
  Region* const otherRegion = other->sr_p_;
  Model* const model = Inquire_Model();
  if (!region || !otherRegion || model != other->Inquire_Model())
  {
    ErrorLogger::LogError("Shell::Op_Merge:  Shells in different Models!\n");
    return Error::Invalid_specification;
  }
  if (!Model::Killing_Model())
  {
    // Sent before anything changes, so a failure here leaves both shells as they were.
    Error const merged = MergeEvent(this, other).Broadcast();
    if (merged != Error::No_errors)
      return merged;
  }
  Reset_Sign();
  bool takeFirst = false;
  Error regionResult;
  // Has to be noted now: once the other shell is killed, the region no longer shows that it was
  // the first.
  if (region == otherRegion)
    takeFirst = region->rs_p_ == other;
  else
    regionResult = Merge_Regions_(other);
  EntityList<Sheet> sheets;
  Array<unsigned char> sides;
  other->Inquire_OrientedSheets(&sheets, &sides, nullptr);
  Error const moved = Op_Transfer_OrientedSheets(&sheets, &sides);
  // The first place passes to this shell, so the region's outer shell is still the merged one. The
  // region is kept in a local because leaving it clears sr_p_.
  if (takeFirst && sr_p_)
  {
    Region* const home = sr_p_;
    Low_Remove_From_Region();
    home->Low_Add_Shell(this, true);
  }
  return moved != Error::No_errors ? moved : regionResult;
}

// This shell's region survives unless the other one is the model's first region, which then
// survives and keeps its place.
Error Shell::Merge_Regions_(Shell* other)
{
  Region* const region = sr_p_;
  Region* const otherRegion = other->sr_p_;
  Model* const model = region->Inquire_Model();
  bool const otherFirst = model && model->mr_p_ == otherRegion;
  Region* const survivor = otherFirst ? otherRegion : region;
  Region* const absorbed = otherFirst ? region : otherRegion;
  if (!Model::Killing_Model())
  {
    Error const merged = MergeEvent(survivor, absorbed).Broadcast();
    if (merged != Error::No_errors)
      return merged;
  }
  // Each removal makes the next shell the first, until none is left. The shells are not put in
  // front, so the survivor keeps its own outer shell.
  while (Shell* const shell = absorbed->rs_p_)
  {
    shell->Low_Remove_From_Region();
    survivor->Low_Add_Shell(shell, false);
  }
  // The absorbed region is empty now and leaves the model.
  Error const deleted = DeleteEvent(absorbed).Broadcast();
  if (model)
    TopologyRing::Remove(model->mr_p_, absorbed, &Region::rm_prev_p_, &Region::rm_next_p_);
  absorbed->rm_p_ = nullptr;
  absorbed->Delete();
  return deleted;
}

// Merges the shells of two sides that meet across a coedge, and reports 1 merge or 0.
Error Shell::Op_OrientedCoedge_Merge_Shells(Coedge const* coedge, unsigned char side, bool resetSigns, int* merges)
{
  *merges = 0;
  Face* const face = coedge->Inquire_Face();
  Sheet* const sheet = face->fst_p_;
  Face* adjacent = nullptr;
  unsigned char adjacentSide = 0;
  Error const found =
    ComplexTopologyInquirer::OrientedFace_Inquire_AdjacentSheetFaceAroundEdge(face, side, coedge, &adjacent, &adjacentSide);
  if (found != Error::No_errors)
    return found;
  Sheet* const other = adjacent->fst_p_;
  // The same side of the same sheet means the same shell, so there is nothing to merge. With
  // resetSigns the call goes on, because the sign must still be cleared.
  if (other == sheet && adjacentSide == side && !resetSigns)
    return Error::No_errors;
  Shell* const a = sheet->sts_p_[side == 0 ? 0 : 1];
  Shell* const b = other->sts_p_[adjacentSide == 0 ? 0 : 1];
  // Done before the merge, while both shells still exist, and also when they are one and the same.
  if (resetSigns)
  {
    a->Reset_Sign();
    b->Reset_Sign();
  }
  if (a == b)
    return Error::No_errors;
  // The side decides who survives: on side 0 the shell of the coedge's own sheet, on side 1 that
  // of its neighbour.
  Error const merged = side == 1 ? b->Op_Merge(a) : a->Op_Merge(b);
  if (merged != Error::No_errors)
    return merged;
  *merges = 1;
  return Error::No_errors;
}

Error Shell::Op_Loop_Merge_Shells(Loop const* loop, bool resetSigns, int* merges)
{
  *merges = 0;
  if (loop->Inquire_Singular())
    return Error::No_errors;
  EntityList<Coedge> coedges;
  loop->Inquire_Coedges(&coedges, nullptr);
  // Each call reads the shells from the sheets afresh, so shells already joined by an earlier
  // coedge are not merged twice. The count includes merges made before a failure.
  for (int i = 0; i < coedges.Size(); i++)
    for (unsigned char side = 0; side < 2; side++)
    {
      int count = 0;
      Error const merged = Op_OrientedCoedge_Merge_Shells(coedges[i], side, resetSigns, &count);
      *merges += count;
      if (merged != Error::No_errors)
        return merged;
    }
  return Error::No_errors;
}

Error Shell::Op_Edge_Merge_Shells(Edge const* edge, bool resetSigns, int* merges)
{
  *merges = 0;
  // A wire edge has no first coedge.
  if (!edge->Inquire_FirstCoedge())
    return Error::No_errors;
  EntityList<Coedge> coedges;
  edge->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    int count = 0;
    // Unlike the loop variant, this asks about one side per coedge, the one given by its
    // orientation.
    Error const merged =
      Op_OrientedCoedge_Merge_Shells(coedges[i], coedges[i]->Inquire_Orientation(), resetSigns, &count);
    *merges += count;
    if (merged != Error::No_errors)
      return merged;
  }
  return Error::No_errors;
}

} // namespace RQ
