// Edge: its owning topology (computed, assigned and compared), the faces and sheets
// around it, and the integrity check.
#include "rq/base/CharString.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Model.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/TemporaryString.h"
#include "rq/topology/TopologyCheckRecord.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq/topology/Vertex.h"
#include "rq/topology/Wire.h"
#include "TopologyGather.h"

namespace RQ
{

// Finds what lies around an edge and which topology owns it. The gathering inquiries all start
// from the radial list of coedges. A string owns its edges through estr_p_; any other owner is not
// stored but computed from the edge's topological type and sheets. Assigning an owner therefore
// means joining or leaving a string, and the conditional form compares dimensions first and passes
// the owner on to the vertices. The integrity check verifies the links and then compares the
// actual owner with the computed one.
void Edge::Inquire_Faces(EntityList<Face>* faces, int* count) const
{
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  TopologyGather::Gather(coedges, nullptr, [](Face* face) { return face; }, faces, count);
}

void Edge::Inquire_Shells(EntityList<Shell>* shells, int* count) const
{
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  TopologyGather::Gather_Sides(coedges, nullptr, &TopologyGather::Side_Shell, shells, count);
}

void Edge::Inquire_Regions(EntityList<Region>* regions, int* count) const
{
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  TopologyGather::Gather_Sides(coedges, nullptr, &TopologyGather::Side_Region, regions, count);
}

void Edge::Inquire_Sheets(EntityList<Sheet>* sheets, int* count) const
{
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  TopologyGather::Gather(coedges, nullptr, [](Face* face) { return face->Inquire_Sheet(); }, sheets,
                         count);
}

// Setting the owner to the edge itself means that no larger topology can take it, which is the
// result for laminas, non-manifold edges and edges between two sheets. An edge with neither
// coedges nor a wire gets the same answer, and no error is returned for it.
Error Edge::Low_Compute_OwningTopology(Topology** owner, bool interior) const
{
  *owner = const_cast<Edge*>(this);
  TopolType type = TopolType_NonManifold;
  if (Inquire_TopologicalType(&type) != Error::No_errors)
    return Error::No_errors;
  // Wire edges belong to the model. A manifold edge goes to its sheet if its faces lie in just
  // one, and if the caller asks for interior edges or the edge is a candidate.
  if (type == TopolType_Wire)
    *owner = Inquire_Model();
  else if (type == TopolType_Manifold && (interior || Inquire_Interior_Candidate()))
  {
    int count = 0;
    Inquire_Sheets(nullptr, &count);
    if (count == 1)
    {
      EntityList<Face> faces;
      Inquire_Faces(&faces, nullptr);
      *owner = faces[0]->Inquire_Sheet();
    }
  }
  return Error::No_errors;
}

// The string takes precedence over anything computed. A lamina without a string computes to
// itself, which is no owner, so the sheet of its first face is returned instead. The model is the
// last resort and is logged as an error.
Topology* Edge::Inquire_OwningTopology() const
{
  if (estr_p_)
    return estr_p_;
  Topology* owner = nullptr;
  Low_Compute_OwningTopology(&owner, true);
  if (owner && !Edge::Downcast(owner))
    return owner;
  if (Coedge* const first = Inquire_FirstCoedge())
    if (Face* const face = first->Inquire_Face())
      if (Sheet* const sheet = face->Inquire_Sheet())
        return sheet;
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  Edge::Inquire_OwningTopology:  %s %p is required boundary but not in a String!\n",
    Inquire_Description(), static_cast<void const*>(this)));
  return Inquire_Model();
}

int Edge::Inquire_OwningTopologyDimension() const
{
  Topology* const owner = Inquire_OwningTopology();
  // No owner counts as dimension 0.
  if (!owner)
    return 0;
  return TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension(
    TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(owner));
}

// An owner that is not a string just takes the edge out of its string, since no other owner is
// stored on the edge.
void Edge::Low_Assign_OwningTopology(Topology* owner)
{
  String* const string = String::Downcast(owner);
  Model* const model = Inquire_Model();
  // The warning does not stop the move: the edge leaves its old string and joins the new one.
  if (string && estr_p_)
    ErrorLogger::LogWarning(CharString("Edge::Low_Assign_OwningTopology:  Edge already belongs to a String - moving!\n"));
  bool const left = estr_p_ != nullptr;
  if (left)
    Low_Remove_From_String();
  // Re-linked before the flush: the string may be the temporary one, which the flush
  // would otherwise kill while the edge is out of it.
  if (string)
    string->Low_Add_Edge(this);
  // Leaving may have emptied the temporary string, so it is flushed only when the edge was in a
  // string.
  if (left && model)
    TemporaryString::Model_Flush_TemporaryString(model);
}

Error Edge::Low_ConditionallyAssign_OwningTopology(Topology* owner)
{
  int const newDimension = TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension(
    TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(owner));
  // Equal or lower dimensions win: an owner of dimension 2 leaves an edge owned at dimension 1
  // alone, while one of dimension 1 replaces an owner of dimension 1 or 2.
  if (newDimension > Inquire_OwningTopologyDimension())
    return Error::No_errors;
  Low_Assign_OwningTopology(owner);
  // Each vertex makes its own comparison and may keep its owner even though the edge has changed.
  if (ev_start_p_)
    ev_start_p_->Low_ConditionallyAssign_OwningTopology(owner);
  if (ev_end_p_)
    ev_end_p_->Low_ConditionallyAssign_OwningTopology(owner);
  return Error::No_errors;
}

Error Edge::Internal_Check_Integrity(String const* string, bool wire) const
{
  // Both coedges of a seam edge lie in one loop: within a loop's check, an edge that
  // passed silently (its vertices with it) is not checked again.
  return TopologyCheckRecord::Checked(this, string, wire ? 1 : 0, [&]() -> Error {
    Error result;
    // Logs and goes on, so one run reports several broken links before the check gives up.
    auto fail = [&](char const* text) {
      ErrorLogger::LogError(CharString(text));
      result = Error::Invalid_topology;
    };
    if (!ev_start_p_)
      fail("ev_start_p_ NULL!\n");
    if (!ev_end_p_)
      fail("ev_end_p_ NULL!\n");
    Wire* const ownWire = Inquire_Wire_() ? static_cast<Wire*>(ec_p_) : nullptr;
    Coedge* const first = Inquire_FirstCoedge();
    // The link must lead back: despite its name, w_vertex of an edge's wire holds the edge, and
    // the first coedge must name this edge in ce_p_.
    if (ownWire ? ownWire->w_vertex != this : (!first || first->ce_p_ != this))
      fail("ec_p_ invalid!\n");
    for (Vertex* vertex : {ev_start_p_, ev_end_p_})
      if (vertex)
      {
        Error const status = vertex->Internal_Check_Integrity(false);
        if (status != Error::No_errors)
          result = status;
      }
    // The caller states whether it reached the edge as a wire edge, and likewise through which
    // string; the edge's own links must agree.
    if (wire != Inquire_Wire_())
      fail("e_wire invalid!\n");
    bool const badWire = ownWire && !(ownWire->w_vertex && ownWire->w_vertex->Is_InClassID(Edge::Static_ClassID()));
    if (badWire)
      ErrorLogger::LogError(CharString("w_vertex invalid!\n"));
    if (string != estr_p_)
      ErrorLogger::LogError(CharString("estr_p_ invalid!\n"));
    if (badWire || string != estr_p_)
      return Error::Invalid_topology;
    // The steps below follow the vertices and the radial ring, so they run only when the links
    // have passed.
    if (result != Error::No_errors)
      return result;
    if (first)
    {
      Model* const model = first->Inquire_Model();
      // The first coedge supplies the model to compare with, so the walk begins at the second and
      // a lamina skips it.
      for (Coedge* c = first->ec_next_p_; c != first; c = c->ec_next_p_)
        if (c->Inquire_Model() != model)
        {
          ErrorLogger::LogError(CharString("Edge owned by multiple Models!!\n"));
          return Error::Invalid_topology;
        }
    }
    ClassID const actual =
      TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(Inquire_OwningTopology());
    // Preset to the actual class, so the two agree if the computation leaves the value alone.
    ClassID computed = actual;
    TopologyParentInquirer::OLD_Edge_Compute_OwningTopologyClassID(this, &computed, true);
    if (computed == actual)
      return Error::No_errors;
    // An edge that is not curved topology may compute to the model without that counting as a
    // difference.
    if (!Is_CurvedTopology() && computed == Model::Static_ClassID())
      return Error::No_errors;
    // Staying in a string when a larger owner would do is allowed and just reported; a difference
    // with any other actual owner is an error.
    if (actual != String::Static_ClassID())
    {
      ErrorLogger::LogError(CharString::Sprintf("%s owner not correct (computed = %s/actual = %s)!!\n",
                                                Inquire_Description(), computed.Inquire_Description(),
                                                actual.Inquire_Description()));
      return Error::Invalid_owningtopology;
    }
    ErrorLogger::LogInfo(CharString::Sprintf("%s owner different from computed value (computed = %s/actual = %s)!!\n",
                                             Inquire_Description(), computed.Inquire_Description(),
                                             actual.Inquire_Description()));
    // The computed sheet suggests a smooth interior edge, so the bending angle is logged to show
    // how sharp it really is. Failing to compute the angle fails the check.
    if (computed == Sheet::Static_ClassID() && first)
    {
      Interval angles;
      if (first->Compute_BendingAngles(angles) != Error::No_errors)
        return Error::Invalid_topology;
      // Both uses in one face mean a seam, for instance where a single face closes on itself.
      bool const closed = first->ec_next_p_->Inquire_Face() == first->Inquire_Face();
      ErrorLogger::LogInfo(CharString::Sprintf("     - Bending angle between adjacent Faces %s= %s\n",
                                               closed ? "(single closed Face) " : "",
                                               angles.ToCharString().ConstData()));
    }
    return Error::No_errors;
  });
}

} // namespace RQ
