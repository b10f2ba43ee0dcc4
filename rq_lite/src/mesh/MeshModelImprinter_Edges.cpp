// The mesh model imprinter's edge imprinting and face pairing: for every pair of a target
// face and a tool face that share paired vertices, the segments between those vertices
// become edges of the target face (and, with imprintTool, of the tool face) and are paired;
// faces split by a new edge are imprinted again. Then the sheets are separated along the
// paired edges, the intersection strings tidied, and faces all of whose edges pair into
// one tool face are paired with it.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshLoop.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshModelImprinter.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntitySet.h"
#include "rq/object/MappedEntity.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/SurfaceVertex.h"

#include "MeshModelImprinterParts.h"

namespace RQ
{

namespace
{

// By the coordinate along the sorting axis, ascending.
int MeshVertexCompare(void const* a, void const* b)
{
  // qsort hands over pointers to the array's elements, which are pointers themselves, hence the
  // double indirection. The axis comes in through sortingDirection_, because qsort has no argument
  // for it, so it must be set before each sort.
  double const x = PointOf(*static_cast<MeshVertex* const*>(a))[sortingDirection_];
  double const y = PointOf(*static_cast<MeshVertex* const*>(b))[sortingDirection_];
  return x < y ? -1 : (x > y ? 1 : 0);
}

// The axis of the largest coordinate difference between the two points.
short DominantAxis(Vector3D const& p, Vector3D const& q)
{
  // Strict comparisons settle ties toward the later axis: differences of 3, 5 and 5 fail both
  // tests and give 2, while 5, 5 and 3 give 1.
  double const dx = std::fabs(p[0] - q[0]);
  double const dy = std::fabs(p[1] - q[1]);
  double const dz = std::fabs(p[2] - q[2]);
  if (dx > dy && dx > dz)
    return 0;
  if (dy > dz)
    return 1;
  return 2;
}

// Sorts a contiguous copy of the pointers and writes it back over the same slots. qsort is not
// stable, so vertices with equal coordinates on the axis end up in no particular order.
void Sort_Vertices(EntityList<MeshVertex>& vertices)
{
  std::vector<MeshVertex*> sorted(vertices.begin(), vertices.end());
  std::qsort(sorted.data(), sorted.size(), sizeof(MeshVertex*), &MeshVertexCompare);
  for (int i = 0; i < vertices.Size(); i++)
    vertices[i] = sorted[static_cast<std::size_t>(i)];
}

// Null stands both for a missing vertex and for two vertices with no edge between them; callers
// read either as "no edge yet". The sense of the edge is asked for but not passed on.
Edge* Edge_Joining(Vertex const* p, Vertex const* q)
{
  Edge* edge = nullptr;
  unsigned char sense = 0;
  if (!p || !q || !ComplexTopologyInquirer::Vertex_Inquire_EdgeConnectingVertex(p, q, nullptr, &edge, &sense))
    return nullptr;
  return edge;
}

// Compares identities, not positions: a vertex at the same point as an end does not count.
bool Edge_HasEnd(Edge const* edge, Topology const* vertex)
{
  return edge->Inquire_StartVertex() == vertex || edge->Inquire_EndVertex() == vertex;
}

// The tool edge that carries the segment between two partners: the edge joining two
// vertices, an edge ending at the vertex partner, or one edge both lie on.
MeshEdge* Edge_Carrying(Topology* p, Topology* q)
{
  // At most one of the two downcasts succeeds per partner, so the kinds select the case below. A
  // face partner leaves its pair of pointers null and falls through to null, as do two different
  // edges: such a segment has no single tool edge under it.
  MeshVertex* const pv = MeshVertex::Downcast(p);
  MeshVertex* const qv = MeshVertex::Downcast(q);
  MeshEdge* const pe = MeshEdge::Downcast(p);
  MeshEdge* const qe = MeshEdge::Downcast(q);
  if (pv && qv)
    return MeshEdge::Downcast(Edge_Joining(pv, qv));
  if (pv && qe)
    return Edge_HasEnd(qe, pv) ? qe : nullptr;
  if (pe && qv)
    return Edge_HasEnd(pe, qv) ? pe : nullptr;
  if (pe && pe == qe)
    return pe;
  return nullptr;
}

Vector3D Midpoint(Vertex const* p, Vertex const* q)
{
  Vector3D mid = PointOf(p);
  mid += PointOf(q);
  mid *= 0.5;
  return mid;
}

// The tool faces a target vertex's partner stands for: with the tool imprinted the faces of
// its partner vertex; otherwise the partner face itself, or the faces of the partner edge
// or vertex. False, logged, for a partner of another kind or none.
bool Partner_Inquire_Faces(Topology* partner, bool imprintTool, EntityList<Face>* faces)
{
  // When the tool is cut too, the new tool edge has to run between two tool vertices, so any other
  // kind of partner is an error here.
  if (imprintTool)
  {
    MeshVertex* const w = MeshVertex::Downcast(partner);
    if (!w)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  MeshModelImprinter::ImprintAndPairEdges:  Unexpected paired MeshVertex (%s)!\n",
        DescriptionOf(partner)));
      return false;
    }
    w->Inquire_Faces(faces, nullptr);
    return true;
  }
  if (MeshFace* const face = MeshFace::Downcast(partner))
  {
    faces->Append(face);
    return true;
  }
  if (MeshEdge* const edge = MeshEdge::Downcast(partner))
  {
    edge->Inquire_Faces(faces, nullptr);
    return true;
  }
  if (MeshVertex* const vertex = MeshVertex::Downcast(partner))
  {
    vertex->Inquire_Faces(faces, nullptr);
    return true;
  }
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  MeshModelImprinter::ImprintAndPairEdges:  Unexpected paired Topology (%s)!\n",
    DescriptionOf(partner)));
  return false;
}

// Every sheet that uses one of the edges separated into its connected parts.
bool Separate_SheetsAlong(EntityList<Edge> const& edges)
{
  // The sheets are collected before the first separation, so the pieces created in the loop are
  // not visited. A failure stops at once and leaves the sheets already handled separated.
  EntityList<Sheet> sheets;
  if (ComplexTopologyInquirer::Edges_Inquire_Sheets(&edges, &sheets) != Error::No_errors)
    return false;
  for (int i = 0; i < sheets.Size(); i++)
  {
    EntityList<Sheet> pieces;
    if (sheets[i]->Op_Separate(&pieces) != Error::No_errors)
      return false;
  }
  return true;
}

// An intersection string with edges gets a surface vertex per fan at its vertices and is
// separated into connected strings; one without edges is killed.
bool Tidy_IntersectionString(MeshString* string)
{
  // The string is still empty when no paired edge was put into it, for instance because each of
  // them already belonged to another string.
  if (!string->Inquire_FirstEdge())
    return string->Op_Kill(false) == Error::No_errors;
  EntityList<SurfaceVertex> created;
  if (string->Split_SurfaceVerticesInSheet(nullptr, created) != Error::No_errors)
    return false;
  EntityList<String> pieces;
  return string->Op_Separate(&pieces) == Error::No_errors;
}

} // namespace

bool MeshModelImprinter::ImprintAndPairEdges()
{
  MeshModel* const target = targetModel;
  MeshModel* const tool = toolModel;
  // The strings must exist before the first edge is paired: AddToONEdges12 and AddToEONTopology12
  // put stringless edges into them and skip that step while the pointer is null.
  if (MeshString::Op_Create(target, &targetIntersectionString) != Error::No_errors)
    return false;
  if (imprintTool && MeshString::Op_Create(tool, &toolIntersectionString) != Error::No_errors)
    return false;

  // Imprinting faces adds edge pairs but no vertex pairs, so this list stays complete during the
  // loop.
  EntityList<MeshVertex> paired;
  vertexPairs.Inquire_Entities(true, &paired);
  for (int i = 0; i < paired.Size(); i++)
  {
    MeshVertex* const v = paired[i];
    EntityList<Face> toolFaces;
    if (!Partner_Inquire_Faces(Partner(vertexPairs, v), imprintTool, &toolFaces))
      return false;
    // Asked for afresh at each vertex, so faces split off at earlier vertices are included. The
    // same two faces come up once for each vertex they share; the repeats do no harm, because
    // segments already paired return early.
    EntityList<Face> targetFaces;
    v->Inquire_Faces(&targetFaces, nullptr);
    for (int a = 0; a < targetFaces.Size(); a++)
      for (int b = 0; b < toolFaces.Size(); b++)
        if (!ImprintFaces(MeshFace::Downcast(targetFaces[a]), MeshFace::Downcast(toolFaces[b])))
          return false;
  }

  // Singular loops never joined into an edge keep their vertex; their pending surface
  // geometry goes.
  EntityList<Entity> pending;
  // JoinCoedges has already taken out the entries of the loops it joined. The rest are listed
  // first, then the map is emptied, and the entities are deleted last, so the map does not refer
  // to deleted entities.
  pendingSurfaceVertices.Inquire_Entities(false, &pending);
  pendingSurfaceVertices.Clear();
  if (!pending.IsEmpty())
    Entity::Delete_Multiple(&pending);

  // The target edges are enough to open the target's sheets; the tool's sheets are separated as
  // well when its faces were cut, which needs the partner edges in the list.
  EntityList<Edge> edges;
  edgePairs.Inquire_Entities(true, &edges);
  if (imprintTool)
  {
    EntityList<Edge> partners;
    edgePairs.Inquire_Entities(false, &partners);
    edges += partners;
  }
  return Separate_SheetsAlong(edges) && Tidy_IntersectionString(targetIntersectionString) &&
         (!toolIntersectionString || Tidy_IntersectionString(toolIntersectionString));
}

// Collects the vertices of a whose partners lie on b and joins them by segments, first along tool
// edges, then between neighbours in sorted order. As soon as a segment splits a face, the work is
// handed to the resulting faces. True means no error, including when there was nothing to do.
bool MeshModelImprinter::ImprintFaces(MeshFace* a, MeshFace* b)
{
  if (!a || !b)
    return true;
  EntityList<Vertex> bVertices;
  b->Inquire_Vertices(&bVertices, nullptr);
  EntityList<Edge> bEdges;
  b->Inquire_Edges(&bEdges, nullptr);
  EntitySet<Vertex> const bVertexSet(bVertices);
  EntitySet<Edge> const bEdgeSet(bEdges);

  EntityList<Vertex> aVertices;
  a->Inquire_Vertices(&aVertices, nullptr);
  // Counting down means that an entry moved into a freed slot has already been tested. Vertices
  // without a partner are dropped as well.
  for (int i = aVertices.Size() - 1; i >= 0; i--)
  {
    Topology* const partner = Partner(vertexPairs, aVertices[i]);
    bool keep = false;
    if (MeshVertex* const vertex = MeshVertex::Downcast(partner))
      keep = bVertexSet.Contains(vertex);
    else if (partner && imprintTool)
      Log_UnexpectedMapped(partner, MeshVertex::Static_ClassID(), false);
    else if (MeshEdge* const edge = MeshEdge::Downcast(partner))
      keep = bEdgeSet.Contains(edge);
    else if (partner)
      keep = partner == b || !MeshFace::Downcast(partner);
    if (!keep)
      aVertices.RemoveUnordered(i);
  }
  EntityList<MeshVertex> v;
  for (int i = 0; i < aVertices.Size(); i++)
    v.Append(MeshVertex::Downcast(aVertices[i]));
  // A single shared vertex is a touching point and spans no segment.
  if (v.Size() < 2)
    return true;

  // JoinCoedges appends each face it splits off to these lists, so whatever lies beyond the two
  // counts was created during this call.
  int const targetCount = newTargetFaces.Size();
  int const toolCount = newToolFaces.Size();
  auto grown = [&]() { return newTargetFaces.Size() > targetCount || newToolFaces.Size() > toolCount; };
  // The faces split off are imprinted again, with the two faces themselves.
  auto splitFaceRule = [&]() {
    // The lists are fixed before recursing; faces split deeper down are handled by the nested
    // calls, which take their own counts. With one new target face and no new tool face this makes
    // two calls. The segment that caused the split is already paired, so the nested calls do not
    // cut it again.
    EntityList<MeshFace> targets(a);
    for (int i = targetCount; i < newTargetFaces.Size(); i++)
      targets.Append(newTargetFaces[i]);
    EntityList<MeshFace> tools(b);
    for (int i = toolCount; i < newToolFaces.Size(); i++)
      tools.Append(newToolFaces[i]);
    for (int x = 0; x < targets.Size(); x++)
      for (int y = 0; y < tools.Size(); y++)
        if (!ImprintFaces(targets[x], tools[y]))
          return false;
    return true;
  };

  // With three or more vertices a segment may run past another vertex. Segments along existing
  // tool edges are therefore taken first, for all pairs, and the rest are made between neighbours
  // only.
  if (v.Size() >= 3)
  {
    for (int m = 1; m < v.Size(); m++)
      for (int k = 0; k < m; k++)
      {
        if (!ImprintEdgeInFaces(a, b, v[m], v[k], true))
          return false;
        // After a split, v may hold vertices that are no longer on a or b, so this loop must not
        // go on.
        if (grown())
          return splitFaceRule();
      }
    // Must precede the sort, whose comparison reads it. Vertices at 0, 5 and 2 along the axis
    // become 0, 2, 5, so the segments tried are 0 to 2 and 2 to 5, not 0 to 5.
    sortingDirection_ = DominantAxis(PointOf(v[0]), PointOf(v[1]));
    Sort_Vertices(v);
  }
  for (int j = 1; j < v.Size(); j++)
  {
    // A vertex inside a chain of intersection edges has two of them, one on each side, and needs
    // no more. This also keeps diagonals out of coincident faces whose corners already have two
    // paired edges each.
    if (MeshVertex_Inquire_NumEdgesRepresentingFaceIntersections(v[j - 1], a, b) > 1 ||
        MeshVertex_Inquire_NumEdgesRepresentingFaceIntersections(v[j], a, b) > 1)
      continue;
    if (!ImprintEdgeInFaces(a, b, v[j - 1], v[j], false))
      return false;
    if (grown())
      return splitFaceRule();
  }
  return true;
}

// Brings the segment to an edge on both faces and pairs the two. An edge present on one side is
// reused and the other is made. True without a pair means the segment does not concern these two
// faces.
bool MeshModelImprinter::ImprintEdgeInFaces(MeshFace* a, MeshFace* b, MeshVertex* p, MeshVertex* q,
                                            bool alongToolEdgesOnly)
{
  if (!imprintTool)
    return ImprintEdgeInFirstFace(a, b, p, q, alongToolEdgesOnly);
  MeshVertex* const pp = MeshVertex::Downcast(Partner(vertexPairs, p));
  MeshVertex* const qq = MeshVertex::Downcast(Partner(vertexPairs, q));
  if (!pp || !qq)
  {
    ErrorLogger::LogError(CharString("INTERNAL ERROR:  MeshModelImprinter::ImprintEdgeInFaces:  Unpaired MeshVertices!\n"));
    return false;
  }
  // An edge that joins the vertices but does not border a belongs to other faces, so there is
  // nothing to insert here; the same holds for t and b.
  MeshEdge* e = MeshEdge::Downcast(Edge_Joining(p, q));
  if (e && !Edge_HasFace(e, a))
    return true;
  MeshEdge* t = MeshEdge::Downcast(Edge_Joining(pp, qq));
  if (t && !Edge_HasFace(t, b))
    return true;
  if (e && t)
  {
    // Repeat visits find the pair in place; without this test AddToONEdges12 would log it as
    // already mapped.
    if (Partner(edgePairs, e) != t)
      AddToONEdges12(e, t);
    return true;
  }

  MeshLoop* targetLoops[2] = {};
  MeshCoedge* targetCoedges[2] = {};
  if (!e)
  {
    if (alongToolEdgesOnly && !t)
      return true;
    if (!VerticesInquireJoinableCoedges(a, p, q, &targetLoops[0], &targetCoedges[0], &targetLoops[1],
                                        &targetCoedges[1]))
      return false;
    if (!targetLoops[0])
      return true;
  }
  // Both faces are searched before either is cut, so a tool face with no room for the segment
  // leaves the target face unchanged.
  MeshLoop* toolLoops[2] = {};
  MeshCoedge* toolCoedges[2] = {};
  if (!t)
  {
    if (!VerticesInquireJoinableCoedges(b, pp, qq, &toolLoops[0], &toolCoedges[0], &toolLoops[1], &toolCoedges[1]))
      return false;
    // A null loop means that the segment does not start into the face. A null coedge with a loop
    // is different: it marks a singular loop and can still be joined.
    if (!toolLoops[0])
      return true;
  }
  if (!e)
  {
    if (!JoinCoedges(targetLoops[0], targetCoedges[0], targetLoops[1], targetCoedges[1], true, &e) || !e ||
        !Faces_Orient_IntersectionEdge(a, b, e))
      return false;
  }
  if (!t)
  {
    // Oriented with a and b in the same order as the target edge, so two newly made edges run the
    // same way. With normals (0,0,1) and (1,0,0) the direction is (0,1,0), and an edge running
    // along -y is reversed.
    if (!JoinCoedges(toolLoops[0], toolCoedges[0], toolLoops[1], toolCoedges[1], false, &t) || !t ||
        !Faces_Orient_IntersectionEdge(a, b, t))
      return false;
  }
  AddToONEdges12(e, t);
  return true;
}

// The counterpart for an uncut tool: only a gets a new edge, which is paired with the tool edge
// that carries the segment or, failing that, with b itself.
bool MeshModelImprinter::ImprintEdgeInFirstFace(MeshFace* a, MeshFace* b, MeshVertex* p, MeshVertex* q,
                                                bool alongToolEdgesOnly)
{
  Topology* const pp = Partner(vertexPairs, p);
  Topology* const qq = Partner(vertexPairs, q);
  if (!pp || !qq)
  {
    ErrorLogger::LogError(
      CharString("INTERNAL ERROR:  MeshModelImprinter::ImprintEdgeInFirstFace:  Unpaired MeshVertices!\n"));
    return false;
  }
  MeshEdge* e = MeshEdge::Downcast(Edge_Joining(p, q));
  if (e && !Edge_HasFace(e, a))
    return true;
  MeshEdge* const t = Edge_Carrying(pp, qq);
  if (t && !Edge_HasFace(t, b))
    return true;
  if (e)
  {
    if (t)
    {
      if (Partner(edgePairs, e) != t)
        AddToONEdges12(e, t);
      return true;
    }
    // Already paired with this face on an earlier visit.
    if (Partner(edgePairs, e) == b)
      return true;
  }
  if (!t)
  {
    MeshCoedge* nearest = nullptr;
    ClassID hitClass;
    SetClassification where = SetClassification_Out;
    // Partners on b at both ends do not prove that the segment between them is on b, since a
    // concave face can leave it outside. The midpoint decides, and anything but strictly inside is
    // passed over.
    if (b->Classify_Point(Midpoint(p, q), tolerance, nullptr, &nearest, &hitClass, &where) != Error::No_errors)
      return false;
    if (where != SetClassification_In)
      return true;
    if (e)
    {
      // The target already has the edge, so it is paired with the face it crosses and nothing is
      // cut.
      AddToEONTopology12(e, b);
      return true;
    }
  }
  // Neither side has an edge, so the segment waits for the sorted pass, where it is tried only
  // between neighbours.
  if (alongToolEdgesOnly && !e && !t)
    return true;
  if (!e)
  {
    MeshLoop* loops[2] = {};
    MeshCoedge* coedges[2] = {};
    if (!VerticesInquireJoinableCoedges(a, p, q, &loops[0], &coedges[0], &loops[1], &coedges[1]))
      return false;
    if (!loops[0])
      return true;
    if (!JoinCoedges(loops[0], coedges[0], loops[1], coedges[1], true, &e) || !e ||
        !Faces_Orient_IntersectionEdge(a, b, e))
      return false;
  }
  // The more specific partner wins. Unlike AddToONEdges12, this pairing leaves the tool edge's
  // string alone.
  if (t)
    AddToEONTopology12(e, t);
  else
    AddToEONTopology12(e, b);
  return true;
}

int MeshModelImprinter::MeshVertex_Inquire_NumEdgesRepresentingFaceIntersections(MeshVertex const* v,
                                                                                  MeshFace const* a,
                                                                                  MeshFace const* b) const
{
  EntityList<Edge> edges;
  Array<unsigned char> senses;
  v->Inquire_OrientedEdges(&edges, &senses, nullptr);
  int count = 0;
  for (int i = 0; i < edges.Size(); i++)
  {
    // Edges at v that do not border a say nothing about this pair of faces, even if they are
    // paired.
    if (!Edge_HasFace(edges[i], a))
      continue;
    Topology* const partner = Partner(edgePairs, edges[i]);
    MeshEdge const* const partnerEdge = MeshEdge::Downcast(partner);
    if ((partnerEdge && Edge_HasFace(partnerEdge, b)) || (partner && partner == b))
      count++;
  }
  return count;
}

bool MeshModelImprinter::PairFaces()
{
  EntityList<Edge> edges;
  edgePairs.Inquire_Entities(true, &edges);
  // A set, because a face shows up once for each paired edge around it, and pairing it a second
  // time would be logged as already mapped.
  EntitySet<Face> faces;
  for (int i = 0; i < edges.Size(); i++)
  {
    EntityList<Face> around;
    edges[i]->Inquire_Faces(&around, nullptr);
    faces.Insert(around);
  }
  EntityList<Face> const listed = faces.Entities();
  for (int i = 0; i < listed.Size(); i++)
  {
    MeshFace* const f = MeshFace::Downcast(listed[i]);
    if (!f)
      continue;
    // No match is a normal result and leaves the face unpaired; it does not make the method fail.
    if (MeshFace* const g = MeshFace_Inquire_TangentMeshFace(f))
      AddToONFaces12(f, g);
  }
  return true;
}

// Takes candidates from the partner of the first edge and strikes those that do not fit the other
// edges. One survivor is the answer; none or several give null.
MeshFace* MeshModelImprinter::MeshFace_Inquire_TangentMeshFace(MeshFace const* f) const
{
  EntityList<Edge> edges;
  f->Inquire_Edges(&edges, nullptr);
  if (edges.IsEmpty())
    return nullptr;
  // One unpaired edge is enough to rule the face out, so any edge can supply the candidates: the
  // faces around its partner edge, or the partner face itself.
  Topology* const first = Partner(edgePairs, edges[0]);
  EntityList<MeshFace> candidates;
  if (MeshEdge* const edge = MeshEdge::Downcast(first))
  {
    EntityList<Face> around;
    edge->Inquire_Faces(&around, nullptr);
    for (int i = 0; i < around.Size(); i++)
      if (MeshFace* const face = MeshFace::Downcast(around[i]))
        candidates.Append(face);
  }
  else if (MeshFace* const face = MeshFace::Downcast(first))
    candidates.Append(face);
  else
    return nullptr;

  for (int c = candidates.Size() - 1; c >= 0; c--)
  {
    MeshFace const* const candidate = candidates[c];
    EntityList<Edge> candidateEdges;
    candidate->Inquire_Edges(&candidateEdges, nullptr);
    // With both models cut, edges pair one to one and the counts must agree. Otherwise several
    // target edges may lie along one tool edge, so a candidate with 4 edges fits a face with 5,
    // but not one with 3.
    bool fits = imprintTool ? candidateEdges.Size() == edges.Size() : candidateEdges.Size() <= edges.Size();
    // Starts at 1 because edge 0 produced the candidates and so fits them already.
    for (int i = 1; fits && i < edges.Size(); i++)
    {
      Topology* const partner = Partner(edgePairs, edges[i]);
      MeshEdge const* const partnerEdge = MeshEdge::Downcast(partner);
      fits = (partnerEdge && Edge_HasFace(partnerEdge, candidate)) || (partner && partner == candidate);
    }
    if (!fits)
      candidates.RemoveUnordered(c);
  }
  if (candidates.IsEmpty())
    return nullptr;
  if (candidates.Size() == 1)
    return candidates[0];
  // Nothing here can choose between several fitting faces, so the case is logged and the face
  // stays unpaired.
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  MeshModelImprinter::MeshFace_Inquire_TangentMeshFace:  Found %d MeshFaces tangent to %p (%s)!\n",
    candidates.Size(), static_cast<void const*>(f), f->Inquire_Description()));
  return nullptr;
}

} // namespace RQ
