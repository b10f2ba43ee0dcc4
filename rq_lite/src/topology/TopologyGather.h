// TopologyGather: the distinct faces, sheets, shells and regions met from a list of
// coedges and singular loops, gathered through an EntitySet in order of first visit, in
// the two modes of every list inquiry (count only, or clear the list and fill it). The
// vertex's and the edge's collecting inquiries share it. Threads: the marker bit is private to the call.
#ifndef RQ_SRC_TOPOLOGY_TOPOLOGYGATHER_H
#define RQ_SRC_TOPOLOGY_TOPOLOGYGATHER_H

#include "rq/object/EntityList.h"
#include "rq/object/EntitySet.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"

namespace RQ
{

namespace TopologyGather
{

// `Pick` maps a face to the entity gathered (the face itself or its sheet); `loops` may be
// null.
template<class T, class Pick>
void Gather(EntityList<Coedge> const& coedges, EntityList<Loop> const* loops, Pick pick, EntityList<T>* out,
            int* count)
{
  EntitySet<T> seen;
  EntityList<T> found;
  auto visit = [&](Face* face) {
    T* const entity = face ? pick(face) : nullptr;
    if (entity && seen.Insert(entity))
      found.Append(entity);
  };
  for (int i = 0; i < coedges.Size(); i++)
    visit(coedges[i]->Inquire_Face());
  for (int i = 0; loops && i < loops->Size(); i++)
    visit((*loops)[i]->Inquire_Face());
  if (count)
  {
    *count = found.Size();
    return;
  }
  *out = found;
}

// `Pick` maps a sheet and a side (0 front, then 1 back) to the entity gathered (that
// side's shell, or its region); every face's sheet gives both sides in turn.
template<class T, class Pick>
void Gather_Sides(EntityList<Coedge> const& coedges, EntityList<Loop> const* loops, Pick pick, EntityList<T>* out,
                  int* count)
{
  EntitySet<T> seen;
  EntityList<T> found;
  auto visit = [&](Face* face) {
    Sheet* const sheet = face ? face->Inquire_Sheet() : nullptr;
    for (unsigned char side = 0; sheet && side < 2; side++)
    {
      T* const entity = pick(sheet, side);
      if (entity && seen.Insert(entity))
        found.Append(entity);
    }
  };
  for (int i = 0; i < coedges.Size(); i++)
    visit(coedges[i]->Inquire_Face());
  for (int i = 0; loops && i < loops->Size(); i++)
    visit((*loops)[i]->Inquire_Face());
  if (count)
  {
    *count = found.Size();
    return;
  }
  *out = found;
}

// The shell on a sheet's side, and that shell's region.
inline Shell* Side_Shell(Sheet* sheet, unsigned char side)
{
  return sheet->Inquire_Shell(side == 0);
}
inline Region* Side_Region(Sheet* sheet, unsigned char side)
{
  Shell* const shell = Side_Shell(sheet, side);
  return shell ? shell->Inquire_Region() : nullptr;
}

} // namespace TopologyGather

} // namespace RQ

#endif
