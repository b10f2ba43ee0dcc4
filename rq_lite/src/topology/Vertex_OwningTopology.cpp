// Vertex: its owning topology (computed, stored and compared), the independent-boundary
// state and the integrity check.
#include "rq/base/CharString.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyCheckRecord.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq/topology/Vertex.h"
#include "rq/topology/Wire.h"

namespace RQ
{

namespace
{

// The sheet of the first face of Inquire_Faces, or null.
Sheet* First_Sheet(Vertex const* vertex)
{
  EntityList<Face> faces;
  vertex->Inquire_Faces(&faces, nullptr);
  return faces.Size() ? faces[0]->Inquire_Sheet() : nullptr;
}

// Every edge and singular loop at a vertex that is no wire vertex must be of the
// vertex's model: "Vertex owned by multiple Models!!\n" for each one that is not.
Error Check_OneModel(Vertex const* vertex)
{
  // The scan goes on after a mismatch, so one call logs a message for each foreign edge and loop.
  // The error returned is the same however many there are.
  Error r;
  Model* const model = vertex->Inquire_Model();
  EntityList<Edge> edges;
  vertex->Inquire_OrientedEdges(&edges, nullptr, nullptr);
  for (int i = 0; i < edges.Size(); i++)
    if (edges[i]->Inquire_Model() != model)
    {
      ErrorLogger::LogError(CharString("Vertex owned by multiple Models!!\n"));
      r = Error::Invalid_topology;
    }
  EntityList<Loop> loops;
  vertex->Inquire_SingularLoops(&loops, nullptr);
  // A singular loop without a face counts as foreign. The null test has to stand first, because
  // the model is reached through the face.
  for (int i = 0; i < loops.Size(); i++)
    if (!loops[i]->Inquire_Face() || loops[i]->Inquire_Face()->Inquire_Model() != model)
    {
      ErrorLogger::LogError(CharString("Vertex owned by multiple Models!!\n"));
      r = Error::Invalid_topology;
    }
  return r;
}

} // namespace

// Finds the owner from the connectivity around the vertex and stores nothing. The result is the
// model for a wire vertex, else a sheet, a string or the vertex itself. The return value is
// No_errors on every path, so an undecided neighbourhood shows only as the vertex being its own
// owner.
Error Vertex::Low_Compute_OwningTopology(Topology** out, bool interior) const
{
  // The vertex is the preset answer. Each early return below that leaves it in place therefore
  // means that the vertex bounds more than one string or sheet can explain.
  Vertex* const self = const_cast<Vertex*>(this);
  *out = self;
  if (Inquire_Wire_())
  {
    *out = Inquire_Model();
    return Error::No_errors;
  }
  // With interior true the candidate query is skipped and its answer taken as yes. With false, a
  // vertex that is no candidate cannot be given a string, nor a sheet through its fan.
  bool const mayBeInterior = interior || Inquire_Interior_Candidate();
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  EntityList<Loop> loops;
  Inquire_SingularLoops(&loops, nullptr);
  int nE = 0;
  // The total number of edge entries at the vertex. It is held against the edges that the walk
  // accounts for, which reveals edges outside the fan.
  Inquire_OrientedEdges(nullptr, nullptr, &nE);

  bool pair = false;
  // Counts the edges without a string that were passed. The two string edges of a pair are added
  // separately in the final comparison.
  int steps = 0;
  Edge* e1 = nullptr;
  Edge* e2 = nullptr;
  unsigned char s1 = 0;
  unsigned char s2 = 0;
  if (coedges.Size())
  {
    // Around the fan until a string edge is met or the walk comes back.
    Coedge* const c0 = coedges[0];
    // One step goes to the next use of the same edge and from there to the next coedge of that
    // loop. If the walk returns to c0 without meeting a string edge, steps is the number of edges
    // in the closed fan.
    Coedge* c = c0;
    while (!c->ce_p_->estr_p_)
    {
      steps++;
      c = c->ec_next_p_->lc_next_p_;
      if (c == c0)
        break;
    }
    if (c->ce_p_->estr_p_)
    {
      // A string edge in the fan: every use of it leads along the sheet boundary to the
      // other string edge of the pair, passing the interior edges between them.
      e1 = c->ce_p_;
      s1 = c->c_sense_;
      // The walk began at an arbitrary coedge, so its count covers only part of the fan. Counting
      // starts again from the string edge, over the uses of that edge.
      steps = 0;
      EntityList<Coedge> around;
      e1->Inquire_Coedges(&around, nullptr);
      for (int i = 0; i < around.Size(); i++)
      {
        Coedge* const c3 = around[i];
        int passed = 0;
        // A coedge that starts here has its neighbour at this vertex behind it, one that ends here
        // has it ahead. That decides the direction of the search along the boundary.
        Coedge* const b = c3->Inquire_StartVertex() == this
                            ? ComplexTopologyInquirer::Coedge_Inquire_PrevInSheetBoundary(c3, &passed)
                            : ComplexTopologyInquirer::Coedge_Inquire_NextInSheetBoundary(c3, &passed);
        if (!b)
          return Error::No_errors;
        if (i == 0)
        {
          // Coming back to the same edge is accepted only through the very same coedge, as with a
          // closed edge that begins and ends here. The edge then serves as both members of the
          // pair, with opposite senses so that the sense test at the end can pass.
          if (b->ce_p_ == e1)
          {
            if (b != c3)
              return Error::No_errors;
            e2 = e1;
            s2 = s1 ? 0 : 1;
          }
          else
          {
            // The first use fixes the partner edge. Later uses must arrive at the same edge,
            // otherwise the vertex remains its own owner.
            e2 = b->ce_p_;
            s2 = e2->ev_start_p_ != this ? 1 : 0;
          }
        }
        else if (b->ce_p_ != e2)
          return Error::No_errors;
        // Each use adds the edges of its own sector. For a string edge with two uses that pass one
        // edge each, steps becomes 2.
        steps += passed;
      }
      pair = true;
    }
  }
  else
  {
    // Without coedges there is no fan to walk, so the string edge entries are taken directly. Two
    // entries form a pair and none leaves pair false. Any other number, such as one at an open end
    // or three at a branch, keeps the vertex as owner.
    EntityList<Edge> edges;
    Array<unsigned char> senses;
    Inquire_OrientedStringEdges(&edges, &senses, nullptr);
    if (edges.Size() == 2)
    {
      pair = true;
      e1 = edges[0];
      s1 = senses[0];
      e2 = edges[1];
      s2 = senses[1];
    }
    else if (edges.Size() != 0)
      return Error::No_errors;
  }
  if (loops.Size())
  {
    // A singular loop gives a sheet only when it is the sole one and no edge meets the vertex.
    // This case does not depend on mayBeInterior.
    if (loops.Size() == 1 && nE == 0)
      if (Sheet* const sheet = First_Sheet(this))
        *out = sheet;
    return Error::No_errors;
  }
  // The walk must have reached all edge entries. A closed fan of 4 edges gives 0 + 4 and matches
  // nE = 4. If a second fan of 4 touches the same vertex, nE is 8 and the vertex owns itself. A
  // pair with 2 passed edges needs nE = 4.
  if ((pair ? 2 : 0) + steps != nE)
    return Error::No_errors;
  if (!pair)
  {
    if (mayBeInterior)
      if (Sheet* const sheet = First_Sheet(this))
        *out = sheet;
    return Error::No_errors;
  }
  // A string owns the vertex only if it runs through it: both edges belong to the same string and
  // their senses differ. Where two different strings meet, the vertex stays its own owner.
  if (e1->estr_p_ == e2->estr_p_ && s1 != s2 && mayBeInterior)
    *out = e1->estr_p_;
  return Error::No_errors;
}

// Only the class of the owner is kept, not the object. Inquire_OwningTopology has to find the
// object again by computation. The assignment is unconditional and sends no event.
void Vertex::Low_Assign_OwningTopology(Topology* owner)
{
  v_owner_classid_ = TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(owner);
}

Error Vertex::Low_ConditionallyAssign_OwningTopology(Topology* owner)
{
  // The new class is taken when it does not raise the stored dimension. With 2 stored, 1 and 2 are
  // accepted and 3 is refused. A refusal also returns No_errors, so the caller must read the state
  // to learn the outcome.
  ClassID const newClass = TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(owner);
  int const newDimension = TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension(newClass);
  int const oldDimension = TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension(v_owner_classid_);
  bool assign;
  // A stored model class gives way to any owner, whatever the dimensions say. A vertex class, or
  // another class of dimension 0, yields only to dimension 0, so an independent boundary is not
  // lost here.
  if (v_owner_classid_ == Model::Static_ClassID())
    assign = true;
  else if (v_owner_classid_ == Vertex::Static_ClassID() || oldDimension == 0)
    assign = newDimension == 0;
  else
    assign = newDimension <= oldDimension;
  if (assign && newClass != v_owner_classid_)
    v_owner_classid_ = newClass;
  return Error::No_errors;
}

bool Vertex::Inquire_IndependentBoundary() const
{
  return v_owner_classid_ == Vertex::Static_ClassID();
}

bool Vertex::Inquire_SheetBoundary() const
{
  // An independent vertex counts as sheet boundary too, so this holds whenever
  // Inquire_IndependentBoundary does.
  return v_owner_classid_ == String::Static_ClassID() || v_owner_classid_ == Vertex::Static_ClassID();
}

int Vertex::Inquire_OwningTopologyDimension() const
{
  return TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension(v_owner_classid_);
}

Topology* Vertex::Inquire_OwningTopology() const
{
  // An independent vertex is answered from the stored class alone, since the connectivity might
  // well name a string or sheet instead.
  if (Inquire_IndependentBoundary())
    return const_cast<Vertex*>(this);
  Topology* owner = nullptr;
  // The stored class has already ruled out independence, so the candidate query is bypassed with
  // true.
  Low_Compute_OwningTopology(&owner, true);
  // The object found must fit the stored class. If they disagree, for example String stored but
  // the vertex itself computed, the mismatch is logged and the model is returned.
  if (owner && owner->Is_InClassID(v_owner_classid_))
    return owner;
  ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  Vertex::Inquire_OwningTopology:  %s %p is not in ClassID %s!\n",
                                            owner ? owner->Inquire_Description() : "(null)",
                                            static_cast<void const*>(owner), v_owner_classid_.Inquire_Description()));
  return Inquire_Model();
}

Error Vertex::Assign_IndependentBoundary(bool separate_string)
{
  // Repeating the assignment is a warning, not an error, and broadcasts nothing.
  if (Inquire_IndependentBoundary())
  {
    ErrorLogger::LogWarning(CharString::Sprintf(
      "Vertex::Assign_IndependentBoundary:  %s %p already has owning Topology of %s - skipping!\n",
      Inquire_Description(), static_cast<void const*>(this), v_owner_classid_.Inquire_Description()));
    return Error::No_errors;
  }
  if (separate_string && v_owner_classid_ == String::Static_ClassID())
  {
    Topology* owner = nullptr;
    // Here the candidate query counts, so a vertex in the middle of a string may still come back
    // as its own owner. The distinct strings at the vertex are then examined instead.
    Low_Compute_OwningTopology(&owner, false);
    int present = 0;
    if (!String::Downcast(owner))
    {
      EntityList<String> strings;
      Inquire_OrientedStrings(&strings, nullptr, nullptr);
      EntitySet<String> distinct;
      EntityList<String> unique;
      // The same string can be listed more than once, so only first insertions are kept. The
      // listing A, A leaves one string, which becomes the owner; A, B leaves two, and owner stays
      // something other than a string.
      for (int i = 0; i < strings.Size(); i++)
        if (distinct.Insert(strings[i]))
          unique.Append(strings[i]);
      present = unique.Size();
      if (present == 1)
        owner = unique[0];
    }
    if (String* const string = String::Downcast(owner))
    {
      // The string is cut here: the separation makes this vertex independent (with its
      // ChangeEvent) and leaves it an end of the string's parts.
      EntityList<Vertex> at;
      at.Append(this);
      EntityList<String> parts;
      Error const separated = string->Op_Separate_AtListedVertices(&at, true, &parts);
      // When the separation has already made the vertex independent, returning here avoids a
      // second ChangeEvent. If it succeeded without doing so, the assignment below completes the
      // work.
      if (separated != Error::No_errors || Inquire_IndependentBoundary())
        return separated;
    }
    else if (Inquire_Interior_Candidate())
    {
      // Only an interior candidate is refused for lack of a unique string. Any other vertex goes
      // on to the plain assignment.
      ErrorLogger::LogError(CharString::Sprintf(
        "Vertex::Assign_IndependentBoundary:  Cannot determine unique owning String at %s %p (%d present)!\n",
        Inquire_Description(), static_cast<void const*>(this), present));
      return Error::Invalid_topology;
    }
  }
  // The class is stored before the broadcast, so that receivers of the event find the new state.
  v_owner_classid_ = Vertex::Static_ClassID();
  return ChangeEvent(this, false).Broadcast();
}

Error Vertex::Unassign_IndependentBoundary()
{
  // The owner is worked out anew from the connectivity, since the class held before independence
  // was not saved.
  if (Inquire_IndependentBoundary())
    return TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(this, true, false);
  ErrorLogger::LogWarning(CharString::Sprintf(
    "Vertex::Unassign_IndependentBoundary:  %s %p has owning Topology of %s - skipping!\n", Inquire_Description(),
    static_cast<void const*>(this), v_owner_classid_.Inquire_Description()));
  return Error::No_errors;
}

Error Vertex::Internal_Check_Integrity(bool expect_wire) const
{
  // The coedges of a loop meet at their vertices: within a loop's check, a vertex that
  // passed silently is not checked again.
  return TopologyCheckRecord::Checked(this, nullptr, expect_wire ? 1 : 0, [&]() -> Error {
    // The links come first, because the model and owner checks navigate through them. A failure
    // ends the check at once.
    Error const links = Check_Links_(expect_wire);
    if (links != Error::No_errors)
      return links;
    if (!Inquire_Wire_())
    {
      Error const models = Check_OneModel(this);
      if (models != Error::No_errors)
        return models;
    }
    return Check_Owner_();
  });
}

Error Vertex::Check_Links_(bool expect_wire) const
{
  // A wrong wire state is recorded but does not stop the link checks, so both problems can be
  // logged in one run. A vertex with neither wire nor edge passes the second part.
  Error r;
  if (Inquire_Wire_() != expect_wire)
  {
    ErrorLogger::LogError(CharString("v_wire invalid!\n"));
    r = Error::Invalid_topology;
  }
  if (Wire* const wire = Inquire_Wire_Wire_())
  {
    if (!wire->w_vertex || !wire->w_vertex->Is_InClassID(Vertex::Static_ClassID()))
    {
      ErrorLogger::LogError(CharString("w_vertex invalid!\n"));
      return Error::Invalid_topology;
    }
  }
  else if (Edge* const edge = Inquire_AnyEdge())
  {
    if (edge->ev_start_p_ != this && edge->ev_end_p_ != this)
    {
      ErrorLogger::LogError(CharString("ve_p_ invalid!\n"));
      return Error::Invalid_topology;
    }
  }
  return r;
}

Error Vertex::Check_Owner_() const
{
  Error r;
  Topology* owner = nullptr;
  Low_Compute_OwningTopology(&owner, true);
  ClassID const computed = TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(owner);
  ClassID const actual = v_owner_classid_;
  bool const mesh = !Is_CurvedTopology();
  // The bending is examined only where stored and computed class agree on a string, since only
  // then are two string edges expected.
  if (computed == actual && actual == String::Static_ClassID())
  {
    Error const status = Check_StringBending_();
    if (status != Error::No_errors)
      return status;
  }
  // On mesh topology a computed model is tolerated against any stored class.
  if (computed != actual && !(mesh && computed == Model::Static_ClassID()))
  {
    CharString const point = Inquire_Point().ToCharString();
    // A stored vertex class may be deliberate, as Assign_IndependentBoundary sets it regardless of
    // the connectivity. The difference is therefore logged as information and the check still
    // passes.
    if (actual == Vertex::Static_ClassID())
    {
      ErrorLogger::LogInfo(CharString::Sprintf(
        "%s owner different from computed value (computed = %s/actual = %s)!!\n", Inquire_Description(),
        computed.Inquire_Description(), actual.Inquire_Description()));
      ErrorLogger::LogInfo(CharString::Sprintf("     - Vertex Point   = %s", point.ConstData()));
      StringBending bending;
      if (computed == String::Static_ClassID() && Compute_StringBending_(&bending) == Error::No_errors)
        ErrorLogger::LogInfo(CharString::Sprintf("     - Bending angle between adjacent String Edges %s= %10.6f",
                                                 bending.closed ? "(single closed Edge) " : "", bending.angle));
    }
    else
    {
      ErrorLogger::LogError(CharString::Sprintf("%s owner not correct (computed = %s/actual = %s)!!\n",
                                                Inquire_Description(), computed.Inquire_Description(),
                                                actual.Inquire_Description()));
      ErrorLogger::LogError(CharString::Sprintf("      - Vertex Point   = %s", point.ConstData()));
      r = Error::Invalid_owningtopology;
    }
  }
  if (mesh)
  {
    int const owner_dimension = TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension(actual);
    int const nonlinear = Inquire_NonLinearDimension_();
    // The stored owner must have at least the non-linear dimension of the mesh vertex: 2 against 2
    // passes, 1 against 2 fails.
    if (owner_dimension < nonlinear)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "%s owner dimension lower than non-linear dimension (owner = %d/non-linear = %d)!!", Inquire_Description(),
        owner_dimension, nonlinear));
      ErrorLogger::LogError(
        CharString::Sprintf("      - Vertex Point   = %s", Inquire_Point().ToCharString().ConstData()));
      return Error::Invalid_owningtopology;
    }
  }
  return r;
}

namespace
{

// The bending angle between two string-edge entries at a vertex (exactly two), and
// whether both are the same closed edge.
Error Compute_BendingBetween(EntityList<Edge> const& edges, Array<unsigned char> const& senses, double* angle,
                             bool* closed)
{
  *closed = edges[0] == edges[1];
  return edges[0]->Compute_VertexBendingAngle(senses[0], edges[1], senses[1], angle);
}

} // namespace

Error Vertex::Compute_StringBending_(StringBending* bending) const
{
  EntityList<Edge> edges;
  Array<unsigned char> senses;
  Inquire_OrientedStringEdges(&edges, &senses, nullptr);
  // Without exactly two entries there is no single angle, and bending is left untouched.
  if (edges.Size() != 2)
    return Error::Invalid_topology;
  return Compute_BendingBetween(edges, senses, &bending->angle, &bending->closed);
}

Error Vertex::Check_StringBending_() const
{
  bool const mesh = !Is_CurvedTopology();
  // The entries are listed once: their count decides, then they give the angle.
  EntityList<Edge> edges;
  Array<unsigned char> senses;
  Inquire_OrientedStringEdges(&edges, &senses, nullptr);
  if (edges.Size() != 2)
    return Error::Invalid_topology;
  // A mesh vertex whose non-linear dimension is not 0 is exempt from the angle limit.
  if (mesh && Inquire_NonLinearDimension_() != 0)
    return Error::No_errors;
  StringBending bending;
  Error const status = Compute_BendingBetween(edges, senses, &bending.angle, &bending.closed);
  if (status != Error::No_errors)
    return status;
  // The limit is exclusive and looser for meshes: an angle of 12 is reported on curved topology
  // but not on a mesh. Exceeding it only logs information and does not fail the check.
  double const limit = mesh ? 33.0 : 5.0;
  if (bending.angle > limit)
    ErrorLogger::LogInfo(CharString::Sprintf("Excessive %s bending angle within String %s= %10.6f",
                                             Inquire_Description(), bending.closed ? "(single closed Edge) " : "",
                                             bending.angle));
  return Error::No_errors;
}

} // namespace RQ
