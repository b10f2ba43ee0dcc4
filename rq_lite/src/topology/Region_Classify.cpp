// Region: classification of points and shells against the region's shells, and the move
// of the shells that lie nested inside another region into it.
#include "rq/topology/Region.h"

#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Face.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

// Decides whether points or a whole shell lie in, on or outside a region, and uses that to move
// nested shells from one region to another. Classify_Coords asks each shell about all points and
// combines the answers. Classify_Shell first compares boxes, then tests one vertex, and tests the
// remaining vertices only if that one is inside. Transfer_ShellsConditionally picks candidates
// from this region and lets the other region classify them, moving those that come out as In. The
// description function only supplies words for the log.
char const* Region::Classification_Inquire_Description(SetClassification classification)
{
  switch (classification)
  {
  case SetClassification_In:
    return "IN";
  case SetClassification_On:
    return "ON";
  case SetClassification_Out:
    return "OUT";
  }
  return "unknown";
}

// A point is In only if every shell that answered for it says In. The given shells stand in for
// the region's own when the list is not null, which lets a caller test against the outer shell
// alone.
Error Region::Classify_Coords(Array<Vector3D> const& points, EntityList<Shell> const* shells,
                              Array<IsectProjPoint>& records, Array<SetClassification>& classes) const
{
  records.Clear();
  classes.Clear();
  EntityList<Shell> all;
  if (!shells)
  {
    Inquire_Shells(&all, nullptr);
    shells = &all;
  }
  // With no shell there is nothing to classify against, so this is an error and not an Out.
  if (shells->Size() == 0)
    return Error::Invalid_entity;
  Error result = (*shells)[0]->Classify_Coords(points, records, classes);
  for (int s = 1; s < shells->Size(); s++)
  {
    Array<IsectProjPoint> moreRecords;
    Array<SetClassification> moreClasses;
    Error const status = (*shells)[s]->Classify_Coords(points, moreRecords, moreClasses);
    if (status != Error::No_errors)
      result = status;
    // Only the points answered by both shells can be combined.
    int const answered = std::min(std::min(classes.Size(), records.Size()), std::min(moreClasses.Size(), moreRecords.Size()));
    // Only an In can be replaced, so the first other answer stays, along with its record. In, On,
    // Out from three shells gives On; In, Out, On gives Out.
    for (int p = 0; p < answered; p++)
      if (classes[p] == SetClassification_In && moreClasses[p] != SetClassification_In)
      {
        classes[p] = moreClasses[p];
        records[p] = moreRecords[p];
      }
  }
  return result;
}

namespace
{

// The point that stands for the shell: the first vertex of its first oriented face; a shell
// without faces asks its first sheet's vertex list (which a mesh sheet answers from its
// compressed form). Null when there is none.
Vertex const* Test_Vertex(Shell const* shell, bool curved)
{
  // The side is required by the calls below but is not used afterwards.
  unsigned char side = 0;
  EntityList<Vertex> vertices;
  if (Face const* const face = shell->Inquire_AnyOrientedFace(&side))
    face->Inquire_Vertices(&vertices, nullptr);
  else if (!curved)
  {
    if (Sheet const* const sheet = shell->Inquire_AnyOrientedSheet(&side))
      sheet->Inquire_Vertices(&vertices, nullptr);
  }
  return vertices.Size() > 0 ? vertices[0] : nullptr;
}

// For curved topology overlapping boxes are enough; otherwise the shell's box must lie within the
// region's, with equal bounds allowed. With a region from 0 to 10 and a shell from 8 to 12 on one
// axis, the curved test passes (0 <= 12 and 10 >= 8) and the other fails (10 < 12).
bool Boxes_Pass(IntervalVector3D const& region, IntervalVector3D const& shell, bool curved)
{
  for (int axis = 0; axis < 3; axis++)
  {
    Interval const& r = region[axis];
    Interval const& s = shell[axis];
    bool const pass = curved ? (r.Min() <= s.Max() && r.Max() >= s.Min()) : (r.Min() <= s.Min() && r.Max() >= s.Max());
    if (!pass)
      return false;
  }
  return true;
}

} // namespace

// The result is Out from the start, so it is also what the caller sees on an error and when the
// boxes or the lack of a test vertex end the work early. Read it only together with the status.
Error Region::Classify_Shell(Shell const* shell, EntityList<Shell> const* shells, SetClassification* result) const
{
  *result = SetClassification_Out;
  IntervalVector3D regionBox;
  Error const regionStatus = Inquire_ExtentBox(regionBox);
  if (regionStatus != Error::No_errors)
    return regionStatus;
  IntervalVector3D shellBox;
  Error const shellStatus = shell->Inquire_ExtentBox(shellBox);
  if (shellStatus != Error::No_errors)
    return shellStatus;
  bool const curved = Is_CurvedTopology();
  if (!Boxes_Pass(regionBox, shellBox, curved))
    return Error::No_errors;
  Vertex const* const test = Test_Vertex(shell, curved);
  if (!test)
    return Error::No_errors;
  Array<Vector3D> points;
  points.Append(test->Inquire_Point());
  Array<IsectProjPoint> records;
  Array<SetClassification> classes;
  // One vertex is tried first because it settles most of the work: if it is On or Out, that answer
  // stands and the others are never tested.
  Error const tested = Classify_Coords(points, shells, records, classes);
  if (tested != Error::No_errors)
    return tested;
  if (classes.Size() < 1)
    return Error::Invalid_topology;
  SetClassification classification = classes[0];
  if (classification == SetClassification_In)
  {
    // The distinct vertices of the shell's sheets.
    EntityList<Vertex> vertices;
    shell->Inquire_Vertices(&vertices, nullptr);
    // The array is reused, so the first point must go before the full set is added. The answers in
    // classes are matched to points by index.
    points.Clear();
    for (int i = 0; i < vertices.Size(); i++)
      points.Append(vertices[i]->Inquire_Point());
    Error const all = Classify_Coords(points, shells, records, classes);
    if (all != Error::No_errors)
      return all;
    for (int i = 0; i < classes.Size() && i < points.Size(); i++)
    {
      SetClassification const found = classes[i];
      // The answer can only move from In towards Out: Out replaces In or On, and On replaces only
      // In. Vertices found In, On, In, Out therefore give Out, with one log entry for each step
      // down.
      bool const worse = (found == SetClassification_Out && classification != SetClassification_Out) ||
                         (found == SetClassification_On && classification == SetClassification_In);
      if (!worse)
        continue;
      ErrorLogger::LogInfo(CharString::Sprintf("Region::Classify_Shell:  Shell is both %s and %s - treating as %s\n",
                                               Classification_Inquire_Description(classification),
                                               Classification_Inquire_Description(found),
                                               Classification_Inquire_Description(found)));
      classification = found;
    }
  }
  *result = classification;
  return Error::No_errors;
}

// The given shell is never moved, and neither are positive shells or those that already border the
// other region. All signs and neighbours are examined before the first move, so a failure there
// leaves both regions unchanged. A failure while classifying later leaves the earlier moves in
// place.
Error Region::Transfer_ShellsConditionally(Shell const* shell, Region* other)
{
  EntityList<Shell> shells;
  Inquire_Shells(&shells, nullptr);
  // Examined from the last to the first; the candidates keep ring order.
  EntityList<Shell> candidates;
  for (int i = shells.Size() - 1; i >= 0; i--)
  {
    Shell* const candidate = shells[i];
    if (candidate == shell)
      continue;
    Shell::Sign sign = Shell::SIGN_UNKNOWN;
    Error const signStatus = candidate->Inquire_Sign(&sign);
    if (signStatus != Error::No_errors)
      return signStatus;
    if (sign == Shell::SIGN_POSITIVE)
      continue;
    EntityList<Shell> neighbours;
    ComplexTopologyInquirer::Shell_Inquire_NeighborShells(candidate, &neighbours);
    bool touches = false;
    for (int k = 0; k < neighbours.Size() && !touches; k++)
      touches = neighbours[k]->Inquire_Region() == other;
    // Inserting at the front undoes the backward loop, so shells A, B, C are visited as C, B, A
    // but stored as A, B, C.
    if (!touches)
      candidates.Insert(0, 1, candidate);
  }
  for (int i = 0; i < candidates.Size(); i++)
  {
    SetClassification classification = SetClassification_Out;
    // The null list means the other region's current shells, so a shell moved in an earlier round
    // takes part in classifying the next.
    Error const classified = other->Classify_Shell(candidates[i], nullptr, &classification);
    if (classified != Error::No_errors)
      return classified;
    if (classification == SetClassification_In)
      other->Op_Transfer_Shell(candidates[i], false);
  }
  return Error::No_errors;
}

} // namespace RQ
