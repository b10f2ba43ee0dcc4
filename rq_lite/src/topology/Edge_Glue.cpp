// Edge: gluing two edges into one, ungluing coedges onto a new edge, reversing the edge or
// its radial order, relocating a coedge radially and the radial side of a transform.
#include "rq/topology/Edge.h"

#include "rq/base/TransformMatrix.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Model.h"
#include "rq/topology/Face.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/String.h"
#include "rq/topology/TemporaryString.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/topology/Vertex.h"
#include "rq/topology/Wire.h"

namespace RQ
{

namespace
{

// Moves coedges between the radial rings of edges that share their vertices, and reorders the ring
// of a single edge. Op_Glue empties another edge into this one and Op_Unglue moves chosen coedges
// onto a new edge; both then broadcast events and have the shells merged where needed. A coedge is
// moved by reading its sense, unlinking it and adding it behind a chosen neighbour, since
// Low_Add_Coedge sets the sense anew. An edge must leave the model's wire ring before it gets
// coedges, and returns there if it has lost them all but lives on. Mirroring and reversal share
// Op_Reverse_RadialOrdering.
Error First_Failure(std::initializer_list<Error> statuses)
{
  for (Error const status : statuses)
    if (status != Error::No_errors)
      return status;
  return Error::No_errors;
}

} // namespace

Error Edge::Op_Glue(Edge* other, unsigned char sense, bool no_locate, Array<EntityError>* errors)
{
  if (errors)
    errors->Clear();
  // r is 1 when the other edge runs against this one: for A to B here and B to A there, r is 1.
  // Two closed edges on one vertex look alike both ways, so the caller's sense decides.
  unsigned char r = 0;
  if (ev_start_p_ == other->ev_start_p_ && ev_end_p_ == other->ev_end_p_)
    r = ev_start_p_ == ev_end_p_ ? sense : 0;
  else if (ev_start_p_ == other->ev_end_p_ && ev_end_p_ == other->ev_start_p_)
    r = 1;
  else
  {
    ErrorLogger::LogError("INTERNAL ERROR - Edge::Op_Glue - Edges do not share vertices!\n");
    return Error::Invalid_topology;
  }
  // These three are noted now because moving the coedges changes what both edges would answer
  // later.
  bool const otherWire = other->Inquire_Wire_();
  bool const hadCoedges = Inquire_FirstCoedge() != nullptr;
  String* const otherString = other->estr_p_;
  Error failed;
  if (!otherWire)
  {
    if (Inquire_Wire_() && !Low_Remove_From_Model_Wire())
      return Error::Invalid_topology;
    // Each pass takes the other edge's first coedge, so the loop ends when none is left or when no
    // place was found.
    while (Coedge* const c = other->Inquire_FirstCoedge())
    {
      // The first coedge on an empty edge needs no neighbour. With no_locate each one goes
      // directly behind this edge's first coedge: x receiving c1 and then c2 becomes x, c2, c1.
      Coedge* after = nullptr;
      if (Inquire_FirstCoedge() && !no_locate)
      {
        EntityError error;
        failed = Locate_Face(c, r, &after, error);
        if (failed != Error::No_errors)
        {
          if (errors && error.error != Error::No_errors)
            errors->Append(error);
          // The coedges not yet moved stay on the other edge, which is therefore kept alive below.
          break;
        }
      }
      else if (Inquire_FirstCoedge())
        after = Inquire_FirstCoedge();
      // Against an opposite edge the sense flips, 0 to 1 and 1 to 0, so that the coedge keeps its
      // direction in its loop.
      unsigned char const moved = r ? (c->c_sense_ ? 0 : 1) : c->c_sense_;
      c->Low_Remove_From_Edge();
      Low_Add_Coedge(c, after, moved);
    }
  }
  // Sent while the other edge still exists, as it is an argument of the event.
  Error const merged = MergeEvent(this, other).Broadcast();
  if (merged != Error::No_errors)
    return merged;
  Error result;
  if (otherWire)
  {
    Error const killed = other->Op_Kill(false);
    if (killed != Error::No_errors)
      return killed;
  }
  else if (failed == Error::No_errors)
  {
    result = other->Op_Detach_Geometry();
    other->Delete_Unlinked_(false);
  }
  else
  {
    TemporaryString::Edge_ComputeAndAssign_OwningTopology(other, true, false);
    result = failed;
  }
  // All three events are sent before the first failure is picked, so a failing one does not hold
  // back the others.
  Error const changed = First_Failure({ChangeEvent(this).Broadcast(), ChangeEvent(ev_start_p_).Broadcast(),
                                       ChangeEvent(ev_end_p_).Broadcast()});
  if (changed != Error::No_errors)
    return changed;
  // A wire edge brought no coedges, so there are no strings or shells to bring together.
  if (otherWire)
    return result;
  if (estr_p_ && otherString && otherString != estr_p_ && !otherString->Inquire_FirstEdge())
  {
    // The other string has lost its last edge to this one: it is merged into this
    // edge's string, which takes nothing more from it.
    Error const status = estr_p_->Op_Merge(otherString, nullptr);
    if (status != Error::No_errors)
      return status;
  }
  TemporaryString::Edge_ComputeAndAssign_OwningTopology(this, true, false);
  if (hadCoedges)
  {
    int merges = 0;
    Error const status = Shell::Op_Edge_Merge_Shells(this, true, &merges);
    if (status != Error::No_errors)
      return status;
  }
  return result;
}

// Null or empty coedges give a second edge between the same vertices and leave this edge's ring as
// it is. new_edge is set even when a later step fails.
Error Edge::Op_Unglue(EntityList<Coedge> const* coedges, Edge** new_edge, Sheet** new_sheet)
{
  *new_edge = nullptr;
  if (new_sheet)
    *new_sheet = nullptr;
  Edge* made = nullptr;
  Error const created = Inquire_Factory()->Create_Edge(estr_p_, ev_start_p_, ev_end_p_, &made);
  *new_edge = made;
  if (created != Error::No_errors)
    return created;
  if (coedges && coedges->Size() > 0)
  {
    if (made->Inquire_Wire_() && !made->Low_Remove_From_Model_Wire())
      return Error::Invalid_topology;
    EntityList<Coedge> ring;
    // The ring is copied first because moving a coedge changes the links being walked.
    Inquire_Coedges(&ring, nullptr);
    Coedge* previous = nullptr;
    for (int i = 0; i < ring.Size(); i++)
    {
      Coedge* const c = ring[i];
      // Walking the ring and not the caller's list keeps the radial order: from c0, c1, c2, c3 and
      // a list of c3, c1 the new edge gets c1, then c3. Listed coedges of other edges are passed
      // over.
      if (coedges->IndexOf(c) < 0)
        continue;
      unsigned char const sense = c->c_sense_;
      c->Low_Remove_From_Edge();
      made->Low_Add_Coedge(c, previous, sense);
      previous = c;
    }
    // Every coedge moved: this edge is a wire edge of the model from now on.
    if (!ec_p_)
    {
      // This edge has no way to a model while ec_p_ is null, so the new edge is asked.
      Model* const model = made->Inquire_Model();
      if (!model || !model->Low_Add_WireEdge(this))
        return Error::Invalid_topology;
    }
    if (!made->ec_p_)
    {
      // The reverse case: none of the listed coedges was on this edge, so the new one is still
      // empty.
      Model* const model = Inquire_Model();
      if (!model || !model->Low_Add_WireEdge(made))
        return Error::Invalid_topology;
    }
    // An edge of the sheets alone: a sheet that the new edge cuts apart becomes two.
    if (!estr_p_)
      for (int i = 0; i < coedges->Size(); i++)
      {
        Face* const face = (*coedges)[i]->Inquire_Face();
        Sheet* const sheet = face ? face->Inquire_Sheet() : nullptr;
        if (!sheet)
          continue;
        EntityList<Sheet> parts;
        Error const separated = sheet->Op_Separate(&parts);
        if (separated != Error::No_errors)
          return separated;
        if (parts.Size() > 1)
        {
          ErrorLogger::LogError("INTERNAL ERROR:  Edge::Op_Unglue:  Created more than one new Sheet!\n");
          return Error::Invalid_topology;
        }
        // If several coedges lead to a separation, the last new sheet is the one handed back.
        if (parts.Size() == 1 && new_sheet)
          *new_sheet = parts[0];
      }
    int merges = 0;
    Error status = Shell::Op_Edge_Merge_Shells(this, false, &merges);
    if (status == Error::No_errors)
      status = Shell::Op_Edge_Merge_Shells(made, false, &merges);
    if (status != Error::No_errors)
      return status;
  }
  Error const slit = Op_Slit_Geometry(made);
  if (slit != Error::No_errors)
    return slit;
  return First_Failure({SplitEvent(this, made).Broadcast(), ChangeEvent(ev_start_p_).Broadcast(),
                        ChangeEvent(ev_end_p_).Broadcast()});
}

// Senses and end vertices are turned together, so the loops run as before: a coedge of sense 0 on
// A to B becomes one of sense 1 on B to A.
Error Edge::Op_Reverse_Orientation()
{
  EntityList<Coedge> ring;
  Inquire_Coedges(&ring, nullptr);
  for (int i = 0; i < ring.Size(); i++)
    ring[i]->c_sense_ = ring[i]->c_sense_ ? 0 : 1;
  Op_Reverse_RadialOrdering();
  Vertex* const start = ev_start_p_;
  Vertex* const end = ev_end_p_;
  // Both sides come off before either is added. With B set as start while B is still the end, the
  // edge would count as closed and be unlinked differently.
  Low_Remove_From_Vertex(true);
  Low_Remove_From_Vertex(false);
  end->Low_Add_Edge(this, true);
  start->Low_Add_Edge(this, false);
  return ChangeEvent(this).Broadcast();
}

Error Edge::Op_Reverse_RadialOrdering()
{
  EntityList<Coedge> ring;
  Inquire_Coedges(&ring, nullptr);
  // One or two coedges form the same ring in both directions.
  if (ring.Size() <= 2)
    return Error::No_errors;
  // c0 stays put, so the ring is never empty. Adding each coedge behind it turns c0, c1, c2, c3
  // into c0, c3, c2, c1.
  Coedge* const c0 = ring[0];
  for (int i = 1; i < ring.Size(); i++)
  {
    ring[i]->Low_Remove_From_Edge();
    Low_Add_Coedge(ring[i], c0, ring[i]->c_sense_);
  }
  return Error::No_errors;
}

Error Edge::Op_Relocate_Coedge(Coedge* coedge, bool* flag)
{
  if (flag)
    *flag = false;
  Coedge* after = nullptr;
  EntityError error;
  Error const located = Locate_Face(coedge, 0, &after, error);
  if (located != Error::No_errors)
    return located;
  Coedge* const previous = coedge->Inquire_PrevAroundEdge();
  // Nothing moves when no place was given, when the coedge already follows `after`, or when
  // `after` is the coedge itself.
  if (after && previous != after && after != coedge)
  {
    unsigned char const sense = coedge->c_sense_;
    coedge->Low_Remove_From_Edge();
    Low_Add_Coedge(coedge, after, sense);
  }
  return Error::No_errors;
}

Error Edge::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  // The matrix is stored by columns, so m(1, 2) reads matrix[9]; the upper left 3 by 3 part
  // decides.
  auto m = [&](int r, int c) { return matrix[4 * c + r]; };
  double const det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                     m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                     m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
  // A mirror such as the diagonal -1, 1, 1 has determinant -1 and turns the radial order round.
  // Written as a negated test, it also takes this branch for zero and NaN.
  if (!(det > 0.0))
    return Op_Reverse_RadialOrdering();
  return Error::No_errors;
}

} // namespace RQ
