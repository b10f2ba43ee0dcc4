// Model: the inquiries over the whole model, the topological type, the integrity check,
// the printed summary, mass properties and the reassignment of vertex owners.
#include "rq/topology/Model.h"

#include "rq/base/MassPropertiesSum.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/TemporaryString.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq/topology/Vertex.h"
#include "rq/topology/Wire.h"
#include "TopologyLists.h"

namespace RQ
{

using TopologyLists::Hand_Out;

// Answers questions about a whole model by going down from its rings: sheets lead to faces, faces
// to loops, loops to coedges and coedges to edges, with wire edges and wire vertices added from
// their own rings. List inquiries collect into a local list and pass it to Hand_Out, and the Any
// inquiries stop at a first match where they can. The type, integrity, mass and owner methods
// build on these lists. Mass properties and the integrity check also count on the infinite region
// standing first in the region ring.
void Model::Inquire_Faces(EntityList<Face>* faces, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Hand_Out(TopologyLists::Concatenate(sheets, &Sheet::Inquire_Faces), faces, count);
}

void Model::Inquire_Loops(EntityList<Loop>* loops, int* count) const
{
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  Hand_Out(TopologyLists::Concatenate(faces, &Face::Inquire_Loops), loops, count);
}

void Model::Inquire_Coedges(EntityList<Coedge>* coedges, int* count) const
{
  EntityList<Loop> loops;
  Inquire_Loops(&loops, nullptr);
  Hand_Out(TopologyLists::Concatenate(loops, &Loop::Inquire_Coedges), coedges, count);
}

// An edge turns up once for each of its coedges, so the set keeps the first meeting: an edge
// between two faces has two coedges but is listed once. Wire edges are appended without passing
// the set, which relies on no edge being in a loop and in the wire ring at once.
void Model::Inquire_Edges(EntityList<Edge>* edges, int* count) const
{
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  EntityList<Edge> found;
  {
    EntitySet<Edge> seen;
    for (int i = 0; i < coedges.Size(); i++)
      if (seen.Insert(coedges[i]->Inquire_Edge()))
        found.Append(coedges[i]->Inquire_Edge());
  }
  EntityList<Edge> wires;
  Inquire_WireEdges(&wires, nullptr);
  found += wires;
  Hand_Out(found, edges, count);
}

void Model::Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const
{
  // One set serves sheets, wire edges and bare vertices alike, so a vertex shared by a sheet and a
  // wire edge is listed once.
  EntitySet<Vertex> seen;
  EntityList<Vertex> found;
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  for (int i = 0; i < sheets.Size(); i++)
  {
    EntityList<Vertex> ofSheet;
    sheets[i]->Inquire_Vertices(&ofSheet, nullptr);
    TopologyLists::Gather_Reversed(ofSheet, seen, found);
  }
  EntityList<Edge> wires;
  Inquire_WireEdges(&wires, nullptr);
  for (int i = 0; i < wires.Size(); i++)
    for (Vertex* v : {wires[i]->Inquire_StartVertex(), wires[i]->Inquire_EndVertex()})
      if (v && seen.Insert(v))
        found.Append(v);
  EntityList<Vertex> bare;
  Inquire_WireVertices(&bare, nullptr);
  TopologyLists::Gather_Reversed(bare, seen, found);
  Hand_Out(found, vertices, count);
}

Shell* Model::Inquire_AnyShell() const
{
  Shell* found = nullptr;
  // The walk is not cut short, so the test on found is what keeps the first shell. A region
  // without a shell leaves found null and the next region gets its turn.
  TopologyLists::Walk_Ring(mr_p_, &Region::rm_next_p_, [&](Region* region) {
    if (!found)
      found = region->rs_p_;
  });
  return found;
}

Sheet* Model::Inquire_AnySheet() const
{
  EntityList<Shell> shells;
  Inquire_Shells(&shells, nullptr);
  for (int i = 0; i < shells.Size(); i++)
    if (shells[i]->sst_p_)
      return shells[i]->sst_p_;
  return nullptr;
}

// Goes on past shells without sheets and sheets without faces, so null means that no sheet of the
// model has a face.
Face* Model::Inquire_AnyFace() const
{
  EntityList<Shell> shells;
  Inquire_Shells(&shells, nullptr);
  for (int i = 0; i < shells.Size(); i++)
  {
    EntityList<Sheet> sheets;
    shells[i]->Inquire_Sheets(&sheets, nullptr);
    for (int k = 0; k < sheets.Size(); k++)
      if (sheets[k]->stf_p_)
        return sheets[k]->stf_p_;
  }
  return nullptr;
}

String* Model::Inquire_AnyString() const
{
  return mstr_p_;
}

// A loop with neither a coedge nor a singular vertex is passed over in both modes. With
// singular_too false the loop returned is sure to have a first coedge, which Inquire_AnyEdge
// relies on when it dereferences it.
Loop* Model::Inquire_AnyLoop_(bool singular_too) const
{
  EntityList<Shell> shells;
  Inquire_Shells(&shells, nullptr);
  for (int i = 0; i < shells.Size(); i++)
  {
    EntityList<Loop> loops;
    shells[i]->Inquire_Loops(&loops, nullptr);
    for (int k = 0; k < loops.Size(); k++)
      if (loops[k]->Inquire_FirstCoedge() || (singular_too && loops[k]->Inquire_Singular()))
        return loops[k];
  }
  return nullptr;
}

Edge* Model::Inquire_AnyEdge() const
{
  // Despite its name, w_vertex holds whichever entity the wire carries. In the ring of mwe_p_ that
  // is an edge, hence the cast; in the ring of mwv_p_ it is a vertex.
  if (mwe_p_ && mwe_p_->w_vertex)
    return static_cast<Edge*>(mwe_p_->w_vertex);
  Loop* const loop = Inquire_AnyLoop_(false);
  return loop ? loop->Inquire_FirstCoedge()->Inquire_Edge() : nullptr;
}

Vertex* Model::Inquire_AnyVertex() const
{
  // The order is wire edge, loop, bare wire vertex. Singular loops are accepted here because a
  // vertex is all that is wanted, and they have one without a coedge.
  if (mwe_p_ && mwe_p_->w_vertex)
    return static_cast<Edge*>(mwe_p_->w_vertex)->Inquire_StartVertex();
  if (Loop* const loop = Inquire_AnyLoop_(true))
    return loop->Inquire_FirstVertex();
  if (mwv_p_ && mwv_p_->w_vertex)
    return static_cast<Vertex*>(mwv_p_->w_vertex);
  return nullptr;
}

Error Model::Inquire_TopologicalType(TopolType* type) const
{
  *type = TopolType_NonManifold;
  int regions = 0;
  Inquire_Regions(nullptr, &regions);
  bool const wireVertex = mwv_p_ && mwv_p_->w_vertex;
  // Counts edges by the value of their type, used as index. An edge whose inquiry fails is left
  // out of all four counts and so does not influence the result.
  int edgesOf[4] = {0, 0, 0, 0};
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  for (int i = 0; i < edges.Size(); i++)
  {
    Edge::TopolType edgeType = Edge::TopolType_Wire;
    if (edges[i]->Inquire_TopologicalType(&edgeType) == Error::No_errors)
      edgesOf[edgeType]++;
  }
  EntityList<Loop> loops;
  Inquire_Loops(&loops, nullptr);
  int singular = 0;
  for (int i = 0; i < loops.Size(); i++)
  {
    if (!loops[i]->Inquire_Singular())
      continue;
    EntityList<Vertex> vertices;
    loops[i]->Inquire_Vertices(&vertices, nullptr);
    if (vertices.Size() != 1)
      continue;
    // Starts as wire, so if the inquiry leaves it untouched the vertex counts as not manifold and
    // rules out both the manifold and the open shell type.
    Vertex::TopolType vertexType = Vertex::TopolType_Wire;
    vertices[0]->Inquire_TopologicalType(&vertexType);
    if (vertexType != Vertex::TopolType_Manifold)
      singular++;
  }
  // With counts {0, 0, 12, 0}, two regions, no singular vertex and no wire vertex the model is
  // manifold. With {0, 4, 0, 0} and one region it is an open shell. A single edge in slot 0 or 3
  // excludes both, and non-manifold set at the top stands.
  bool const noWireOrNonManifold = edgesOf[0] == 0 && edgesOf[3] == 0;
  if (noWireOrNonManifold && edgesOf[1] == 0 && edgesOf[2] > 0 && singular == 0 && !wireVertex && regions > 1)
    *type = TopolType_Manifold;
  else if (edgesOf[1] > 0 && noWireOrNonManifold && !wireVertex && singular == 0 && regions == 1)
    *type = TopolType_OpenShell;
  else if (wireVertex && loops.Size() == 0 && regions == 1)
    *type = TopolType_Wire;
  return Error::No_errors;
}

Error Model::Compute_MassProperties(double density, int what, double tolerance, bool perPart,
                                    MassProperties* properties) const
{
  *properties = MassProperties();
  EntityList<Region> regions;
  Inquire_Regions(&regions, nullptr);
  // A lone region is asked directly, with the full tolerance, since the loop below would skip it.
  if (regions.Size() == 1)
    return regions[0]->Compute_MassProperties(density, what, tolerance, perPart, properties);
  // The tolerance is shared among the regions the loop visits, which is one fewer than there are.
  // With four regions and 0.3, each of the three gets 0.1. With perPart each region gets the whole
  // tolerance.
  double const share = perPart || regions.Size() < 2 ? tolerance : tolerance / (regions.Size() - 1);
  Error result;
  MassPropertiesSum sum(what);
  // Starts at 1 to leave out the head of the ring, which is the infinite region. A region that
  // fails still adds what it produced, and the last failure is returned with the sum.
  for (int i = 1; i < regions.Size(); i++)
  {
    MassProperties part;
    Error const status = regions[i]->Compute_MassProperties(density, what, share, perPart, &part);
    if (status != Error::No_errors)
      result = status;
    sum.Add(part);
  }
  *properties = sum.Result();
  return result;
}

Error Model::Print_Regions() const
{
  Error result;
  EntityList<Region> regions;
  Inquire_Regions(&regions, nullptr);
  // The text is put together in full and logged in one call at the end, so output from elsewhere
  // does not land between its lines.
  CharString text("-------------------------------------------\n");
  text.Append(CharString::Sprintf("%s %p, # Regions = %d\n", Inquire_Description(), static_cast<void const*>(this),
                                  regions.Size()));
  for (int i = 0; i < regions.Size(); i++)
  {
    EntityList<Shell> shells;
    regions[i]->Inquire_Shells(&shells, nullptr);
    text.Append(CharString::Sprintf("  %s %p, # Shells = %d, %s\n", regions[i]->Inquire_Description(),
                                    static_cast<void const*>(regions[i]), shells.Size(),
                                    regions[i]->r_infinite_ ? "infinite" : "finite"));
    for (int k = 0; k < shells.Size(); k++)
    {
      EntityList<Shell> neighbours;
      ComplexTopologyInquirer::Shell_Inquire_NeighborShells(shells[k], &neighbours);
      // Preset so that a sign inquiry that fails without writing prints as unknown. The failure is
      // kept for the return value and the listing goes on.
      Shell::Sign sign = Shell::SIGN_UNKNOWN;
      Error const status = shells[k]->Inquire_Sign(&sign);
      if (status != Error::No_errors)
        result = status;
      char const* const word = sign == Shell::SIGN_POSITIVE   ? "positive"
                               : sign == Shell::SIGN_NEGATIVE ? "negative"
                               : sign == Shell::SIGN_OPEN     ? "open"
                                                              : "unknown";
      text.Append(CharString::Sprintf("    %s %p, # neighboring Shells = %d, %s\n", shells[k]->Inquire_Description(),
                                      static_cast<void const*>(shells[k]), neighbours.Size(), word));
      for (int n = 0; n < neighbours.Size(); n++)
        text.Append(CharString::Sprintf("      %s %p\n", neighbours[n]->Inquire_Description(),
                                        static_cast<void const*>(neighbours[n])));
    }
  }
  text.Append("\n");
  ErrorLogger::LogInfo(text);
  return result;
}

Error Model::Internal_Check_Integrity() const
{
  // Each check runs even after an earlier one failed, so one call logs as many problems as it can
  // find; the returned code is that of the last failure.
  Error result;
  if (mr_p_ && !mr_p_->r_infinite_)
  {
    ErrorLogger::LogError("First Region is not infinite!\n");
    result = Error::Invalid_topology;
  }
  EntityList<Region> regions;
  Inquire_Regions(&regions, nullptr);
  int infinite = 0;
  for (int i = 0; i < regions.Size(); i++)
  {
    Error const checked = regions[i]->Internal_Check_Integrity(this);
    if (checked != Error::No_errors)
      result = checked;
    if (regions[i]->r_infinite_)
      infinite++;
  }
  // Counted apart from the test of the head above: a ring with two infinite regions can start
  // correctly and still fail here, and a model without regions fails here too, with a count of 0.
  if (infinite != 1)
  {
    ErrorLogger::LogError("Number of infinite Regions <> 1!\n");
    result = Error::Invalid_topology;
  }
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  for (int i = 0; i < sheets.Size(); i++)
  {
    Error const checked = sheets[i]->Internal_Check_Integrity(this);
    if (checked != Error::No_errors)
      result = checked;
  }
  if (regions.Size() > 1 && sheets.Size() == 0)
  {
    ErrorLogger::LogError(
      CharString::Sprintf("%s with %d Regions has 0 Sheets!!\n", Inquire_Description(), regions.Size()));
    result = Error::Invalid_topology;
  }
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  for (int i = 0; i < strings.Size(); i++)
  {
    Error const checked = strings[i]->Internal_Check_Integrity(this);
    if (checked != Error::No_errors)
      result = checked;
  }
  EntityList<Edge> wireEdges;
  Inquire_WireEdges(&wireEdges, nullptr);
  for (int i = 0; i < wireEdges.Size(); i++)
  {
    // The edge is checked against the string it names itself, so this cannot tell whether that
    // string is the right one for the model.
    Error const checked = wireEdges[i]->Internal_Check_Integrity(wireEdges[i]->estr_p_, true);
    if (checked != Error::No_errors)
      result = checked;
  }
  EntityList<Vertex> wireVertices;
  Inquire_WireVertices(&wireVertices, nullptr);
  for (int i = 0; i < wireVertices.Size(); i++)
  {
    Error const checked = wireVertices[i]->Internal_Check_Integrity(true);
    if (checked != Error::No_errors)
      result = checked;
  }
  // A leftover temporary string is worth a warning but is no error by itself. It becomes one when
  // the string is linked to another model or to none.
  if (String* const temporary = mtempstr_p_.Get())
  {
    ErrorLogger::LogWarning(CharString::Sprintf("Model has non-NULL %s temporary String!\n",
                                                temporary->stre_p_ ? "non-empty" : "empty"));
    if (temporary->strm_p_ != this)
    {
      ErrorLogger::LogError("mtempstr_p_ does not reside in this Model!\n");
      result = Error::Invalid_topology;
    }
  }
  return result;
}

Error Model::Low_ComputeAndAssign_VertexOwners(bool reassign_owned, bool reassign_independent)
{
  // The two flags steer just this first pass. Each vertex is judged by its owner class before it
  // is assigned: one marked with the class of Vertex is independent and follows
  // reassign_independent, all others follow reassign_owned.
  if (reassign_owned || reassign_independent)
  {
    EntityList<Vertex> vertices;
    Inquire_Vertices(&vertices, nullptr);
    for (int i = 0; i < vertices.Size(); i++)
    {
      bool const independent = vertices[i]->v_owner_classid_ == Vertex::Static_ClassID();
      if (independent ? reassign_independent : reassign_owned)
        vertices[i]->Low_Assign_OwningTopology(this);
    }
  }
  // From here on the order matters, because a later assignment replaces an earlier one. A vertex
  // reached from region R and then from sheet S ends up assigned to S, so the sheets have to come
  // after the regions.
  EntityList<Vertex> bare;
  Inquire_WireVertices(&bare, nullptr);
  for (int i = 0; i < bare.Size(); i++)
    bare[i]->Low_Assign_OwningTopology(this);
  EntityList<Region> regions;
  Inquire_Regions(&regions, nullptr);
  for (int i = 0; i < regions.Size(); i++)
  {
    EntityList<Vertex> ofRegion;
    regions[i]->Inquire_Vertices(&ofRegion, nullptr);
    for (int k = 0; k < ofRegion.Size(); k++)
      ofRegion[k]->Low_Assign_OwningTopology(regions[i]);
  }
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  for (int i = 0; i < sheets.Size(); i++)
  {
    EntityList<Vertex> ofSheet;
    sheets[i]->Inquire_Vertices(&ofSheet, nullptr);
    for (int k = 0; k < ofSheet.Size(); k++)
      ofSheet[k]->Low_Assign_OwningTopology(sheets[i]);
  }
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  for (int i = 0; i < strings.Size(); i++)
  {
    EntityList<Vertex> ofString;
    strings[i]->Inquire_Vertices(&ofString, nullptr);
    for (int k = 0; k < ofString.Size(); k++)
    {
      // Strings differ from the passes above: the owner is computed for each vertex and is not
      // simply the string. When none is found the pointer stays null and the vertex keeps the
      // owner it has from before.
      Topology* owner = nullptr;
      ofString[k]->Low_Compute_OwningTopology(&owner, false);
      if (owner)
        ofString[k]->Low_Assign_OwningTopology(owner);
    }
  }
  return Error::No_errors;
}

} // namespace RQ
