// CurvedModelAssembler: construction and destruction of the assembler, its tolerances and
// per-edge caches, the statistics text, the active sets, one merge pass (Merge_Elements),
// the assembly of a list of models over the tolerance ramp, the collision removal at the
// tolerance 0 and the check of the vertex tree.
#include "rq/operations/CurvedModelAssembler.h"

#include <algorithm>
#include <cmath>

#include "AssemblyEdgeAttribute.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedTopologyTolerancer.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curved/TopologyProjectionBSPTreeWrapper.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/EntityReferenceSet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionObject.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Vertex.h"

using RQ::Array;
using RQ::AttributeRegistry;
using RQ::CharString;
using RQ::CurvedEdge;
using RQ::CurvedModel;
using RQ::CurvedVertex;
using RQ::Edge;
using RQ::Entity;
using RQ::EntityError;
using RQ::EntityList;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::IntervalVector3D;
using RQ::Tolerance;
using RQ::Vertex;

namespace
{

// The model-wide listings of edges or vertices made on this thread (Inquire_ModelListings).
thread_local std::uint64_t modelListings = 0;

// The curved edges and vertices of a model, in the model's order.
EntityList<CurvedEdge> Model_CurvedEdges(CurvedModel const* model)
{
  // One count stands for one walk over the whole model, not for one edge; Inquire_ModelListings
  // hands out the running total of the calling thread, which is not reset in between.
  modelListings++;
  EntityList<Edge> edges;
  model->Inquire_Edges(&edges, nullptr);
  EntityList<CurvedEdge> curved;
  // An edge that fails the downcast is left out, so the result can be shorter than the model's own
  // edge list.
  for (Edge* edge : edges)
    if (CurvedEdge* const c = CurvedEdge::Downcast(edge))
      curved.Append(c);
  return curved;
}

EntityList<CurvedVertex> Model_CurvedVertices(CurvedModel const* model)
{
  modelListings++;
  EntityList<Vertex> vertices;
  model->Inquire_Vertices(&vertices, nullptr);
  EntityList<CurvedVertex> curved;
  for (Vertex* vertex : vertices)
    if (CurvedVertex* const c = CurvedVertex::Downcast(vertex))
      curved.Append(c);
  return curved;
}

// The carriers of a marker registry, in registry order.
template<class T>
EntityList<T> Marked_Entities(AttributeRegistry const* registry)
{
  // The carriers are copied into a list first, so a caller may delete markers while walking the
  // result, as Update_ActiveEdgesAndVertices does.
  EntityList<Entity> carriers;
  registry->Inquire_Entities(&carriers);
  EntityList<T> marked;
  for (Entity* carrier : carriers)
    if (T* const entity = T::Downcast(carrier))
      marked.Append(entity);
  return marked;
}

// Gives every listed entity a marker of the registry (scanning from the end; an entity
// already marked keeps its one marker).
template<class T>
void Mark_Entities(AttributeRegistry* registry, EntityList<T> const& entities)
{
  // Null entries are skipped. The pointer from new is not kept here: a marker is found again
  // through its entity, the way Unmark_Entity does it.
  for (int i = entities.Size() - 1; i >= 0; i--)
    if (T* const entity = entities[i])
      if (!entity->Inquire_FirstAttribute(registry))
        new (registry) RQ::EntityReferenceSetAttribute(registry, entity);
}

void Unmark_Entity(AttributeRegistry const* registry, Entity const* entity)
{
  // An entity without a marker is left alone, so unmarking it twice does no harm.
  if (RQ::Attribute* const marker = entity->Inquire_FirstAttribute(registry))
    marker->Delete();
}

// Sewn: an edge used by two or more coedges; a vertex inside one closed fan of faces.
bool Edge_Sewn(CurvedEdge const* edge)
{
  // Starting from Wire means that an inquiry which writes nothing leaves the edge counted as not
  // sewn, and therefore still a candidate for merging.
  Edge::TopolType type = Edge::TopolType_Wire;
  RQ::ComplexTopologyInquirer::Edge_Inquire_UnorientedTopologicalType(edge, &type);
  return type == Edge::TopolType_Manifold || type == Edge::TopolType_NonManifold;
}

bool Vertex_Manifold(CurvedVertex const* vertex)
{
  // Stricter than Edge_Sewn: a non-manifold vertex is not counted here and stays active, because
  // further faces around it may still have to be joined.
  Vertex::TopolType type = Vertex::TopolType_Wire;
  RQ::ComplexTopologyInquirer::Vertex_Inquire_UnorientedTopologicalType(vertex, &type);
  return type == Vertex::TopolType_Manifold;
}

// max(own, min(maximum, 0.5 x tolerance)): the tolerance of an entity at an assembly
// tolerance.
double Assembly_Tolerance(double own, double maximum, double tolerance)
{
  // Half the tolerance goes to each entity, so two of them added together reach the full assembly
  // tolerance. With own 0.001, maximum 0.02 and tolerance 0.01 the result is 0.005; a maximum of
  // 0.003 lowers it to 0.003; an own value of 0.008 wins over both. At tolerance 0 the entity's
  // own tolerance is what remains.
  return std::max(own, std::min(maximum, 0.5 * tolerance));
}

// The largest number of steps of the assembly ramp.
int const MaximumRampSteps = 20;

} // namespace

// ---- Statistics ----

bool CurvedModelAssemblerStatistics::Inquire_Modified() const
{
  // The first term is widened so that the additions, which run from left to right, are done in 64
  // bits; large counters cannot wrap the sum back to 0 and hide a change.
  std::uint64_t const sum = std::uint64_t(edgesSplit) + mef + mekr + shortEdgesGlued + edgesCollapsed +
                            verticesGlued + edgesGlued + narrowFacesKilled;
  return sum > 0;
}

CharString CurvedModelAssemblerStatistics::ToCharString() const
{
  CharString text("====> CurvedModel assembly statistics <====\n");
  if (!Inquire_Modified())
  {
    text.Append("  No topological changes made\n");
    return text;
  }
  // The formats use %d, hence the cast of the unsigned count to int.
  auto const line = [&text](char const* format, std::uint32_t count) {
    text.Append(CharString::Sprintf(format, static_cast<int>(count)));
  };
  line("  # Edges split\t\t\t\t- %d\n", edgesSplit);
  line("  # Edges collapsed\t\t\t- %d\n", edgesCollapsed);
  // The conditional lines appear only for a nonzero count, while split, collapsed and glued totals
  // are printed even at 0 once anything has changed.
  if (mef)
    line("    # MEF prior to ESqueeze\t\t- %d\n", mef);
  if (mekr)
    line("    # MEKR prior to ESqueeze\t\t- %d\n", mekr);
  if (shortEdgesGlued)
    line("    # short Edges glued prior to ESqueeze\t- %d\n", shortEdgesGlued);
  line("  # Vertices glued\t\t\t- %d\n", verticesGlued);
  line("  # Edges glued\t\t\t\t- %d\n", edgesGlued);
  if (narrowFacesKilled)
    line("  # narrow Faces killed\t\t\t- %d\n", narrowFacesKilled);
  text.Append("===========================================\n");
  return text;
}

int CompareVertexDistance(void const* first, void const* second)
{
  // Comparator of the qsort kind, giving ascending distance2. It compares instead of returning the
  // difference, since 0.3 - 0.1 cut down to an int would be 0 and pass for a tie.
  double const a = static_cast<CMASSEM_CandidateVertex const*>(first)->distance2;
  double const b = static_cast<CMASSEM_CandidateVertex const*>(second)->distance2;
  if (a < b)
    return -1;
  if (a > b)
    return 1;
  return 0;
}

// ---- Construction and destruction ----

CurvedModelAssembler::CurvedModelAssembler(CurvedModel* model, double tolerance, bool keepSewn, bool second)
  : tolerance_(tolerance),
    currentTolerance_(tolerance),
    keepSewn_(keepSewn),
    second_(second),
    vertexTree_(new ProjectionBSPTree(true, false)),
    edgeAttributeRegistry_(AssemblyEdgeAttribute::Create_Registry()),
    activeEdgeRegistry_(RQ::EntityReferenceSetAttribute::Create_SetRegistry()),
    activeVertexRegistry_(RQ::EntityReferenceSetAttribute::Create_SetRegistry()),
    model_(model),
    changed_(false),
    changedSinceConstruction_(false)
{
  (void)second_; // kept for the callers; no pass reads it
  // Every curved vertex enters the tree, active or not. Vertices_Intersect_Box filters by activity
  // at query time, so the active sets can change without touching the tree.
  for (CurvedVertex* vertex : Model_CurvedVertices(model_))
  {
    // The tree box of a vertex is its tolerance around its point: compute it (and cache
    // it) before the vertex enters the tree.
    double own = 0.0;
    vertex->Inquire_Tolerance(&own);
    TopologyProjectionBSPTreeWrapper::Add_Entity(vertexTree_.get(), vertex);
  }
  // A constructor has no Error to return, so a failed build is logged and construction goes on.
  // Imprint_Edges builds again if the tree still has no root cell when it adds new vertices.
  if (vertexTree_->Build_BSPTree(0, 0) != Error::No_errors)
    ErrorLogger::LogError(
      "INTERNAL ERROR:  CurvedModelAssembler::CurvedModelAssembler:  Cannot discretize ProjectionBSPTree!\n");
}

CurvedModelAssembler::~CurvedModelAssembler()
{
  edgeAttributeRegistry_->Delete();
  vertexTree_.reset();
  // The summary is logged once, at the end of the assembler's life, and not at all if no counter
  // moved.
  if (statistics_.Inquire_Modified())
    ErrorLogger::LogInfo(statistics_.ToCharString());
  activeEdgeRegistry_->Delete();
  activeVertexRegistry_->Delete();
}

// ---- Tolerances and edge caches ----

Error CurvedModelAssembler::Edge_Inquire_Tolerance(CurvedEdge* edge, double* tolerance) const
{
  // The result follows currentTolerance_, so it rises with the ramp and falls back to the edge's
  // own tolerance during the passes at 0. The maximum starts at infinity: if no bound is computed,
  // half the current tolerance is the limit. The output is written even when an error is returned.
  double own = 0.0;
  Error const error = CurvedTopologyTolerancer::Edge_Inquire_Tolerance(edge, &own);
  double maximum = Tolerance::Infinity;
  CurvedTopologyTolerancer::Edge_Compute_MaximumTolerance(edge, &maximum);
  *tolerance = Assembly_Tolerance(own, maximum, currentTolerance_);
  return error;
}

namespace
{

// A vertex's assembler tolerance against the reference tolerance (the current one, or the
// constructor's for the maximum).
Error Vertex_AssemblyTolerance(CurvedVertex* vertex, double reference, double* tolerance)
{
  // Same rule as for edges, but the reference is a parameter, because vertices are measured both
  // at the current step and at the tolerance the ramp ends on.
  double own = 0.0;
  Error const error = CurvedTopologyTolerancer::Vertex_Inquire_Tolerance(vertex, &own);
  double maximum = Tolerance::Infinity;
  CurvedTopologyTolerancer::Vertex_Compute_MaximumTolerance(vertex, &maximum);
  *tolerance = Assembly_Tolerance(own, maximum, reference);
  return error;
}

} // namespace

Error CurvedModelAssembler::Vertex_Inquire_Tolerance(CurvedVertex* vertex, double* tolerance) const
{
  return Vertex_AssemblyTolerance(vertex, currentTolerance_, tolerance);
}

Error CurvedModelAssembler::Vertex_Inquire_MaxTolerance(CurvedVertex* vertex, double* tolerance) const
{
  // Uses the constructor's tolerance, which stays fixed over the ramp and during the passes at 0.
  // Edge_ConditionallyImprint_Vertex needs it to foresee which vertices may be merged at a later
  // step.
  return Vertex_AssemblyTolerance(vertex, tolerance_, tolerance);
}

Error CurvedModelAssembler::Edge_Inquire_Attribute(CurvedEdge* edge, AssemblyEdgeAttribute** attribute)
{
  // The attribute is created at the first request and then found again on the edge. It is handed
  // out before the result of the fill is known, so callers get a non-null attribute together with
  // a possible error.
  AssemblyEdgeAttribute* found = AssemblyEdgeAttribute::Edge_Find(edge, edgeAttributeRegistry_);
  if (!found)
    found = new (edgeAttributeRegistry_) AssemblyEdgeAttribute(edgeAttributeRegistry_, edge);
  *attribute = found;
  return found->Conditionally_Fill();
}

Error CurvedModelAssembler::Edge_Inquire_ExtentBox(CurvedEdge* edge, IntervalVector3D& box)
{
  AssemblyEdgeAttribute* attribute = nullptr;
  Error const filled = Edge_Inquire_Attribute(edge, &attribute);
  // The cached box is copied and only the copy is grown. The tolerance changes from step to step,
  // so a box cached with it included would be wrong at the next step. If the fill failed, the
  // caller gets the ungrown box and the error.
  box = attribute->Inquire_ExtentBox();
  if (filled != Error::No_errors)
    return filled;
  double tolerance = 0.0;
  Error const error = Edge_Inquire_Tolerance(edge, &tolerance);
  box.Grow(tolerance);
  return error;
}

Error CurvedModelAssembler::Edge_Inquire_Length(CurvedEdge* edge, double* length)
{
  AssemblyEdgeAttribute* attribute = nullptr;
  Error const error = Edge_Inquire_Attribute(edge, &attribute);
  *length = attribute->Inquire_Length();
  return error;
}

// ---- Active sets ----

std::uint64_t CurvedModelAssembler::Inquire_ModelListings()
{
  return modelListings;
}

void CurvedModelAssembler::Assign_ActiveEdgesAndVertices(EntityList<CurvedEdge> const* edges,
                                                         EntityList<CurvedVertex> const* vertices)
{
  // A null list stands for the whole model. Unless sewn entities are kept, null and sewn entries
  // are dropped; the walk runs from the end so that a removal disturbs only entries already
  // tested.
  EntityList<CurvedEdge> activeEdges = edges ? *edges : Model_CurvedEdges(model_);
  if (!keepSewn_)
    for (int i = activeEdges.Size() - 1; i >= 0; i--)
      if (!activeEdges[i] || Edge_Sewn(activeEdges[i]))
        activeEdges.RemoveUnordered(i);
  // Cleared before marking, so a call replaces the previous active set instead of adding to it.
  activeEdgeRegistry_->Clear();
  Mark_Entities(activeEdgeRegistry_, activeEdges);

  EntityList<CurvedVertex> activeVertices = vertices ? *vertices : Model_CurvedVertices(model_);
  if (!keepSewn_)
    for (int i = activeVertices.Size() - 1; i >= 0; i--)
      if (!activeVertices[i] || Vertex_Manifold(activeVertices[i]))
        activeVertices.RemoveUnordered(i);
  activeVertexRegistry_->Clear();
  Mark_Entities(activeVertexRegistry_, activeVertices);
}

void CurvedModelAssembler::Update_ActiveEdgesAndVertices()
{
  // When sewn entities are kept they belong in the sets, so there is nothing to drop. Otherwise
  // this call only takes markers away; markers are added later by the imprinting, for the edges
  // and vertices it creates. Once both sets are empty, Merge_Elements reports that it is done.
  if (keepSewn_)
    return;
  for (CurvedEdge* edge : Marked_Entities<CurvedEdge>(activeEdgeRegistry_))
    if (Edge_Sewn(edge))
      Unmark_Entity(activeEdgeRegistry_, edge);
  for (CurvedVertex* vertex : Marked_Entities<CurvedVertex>(activeVertexRegistry_))
    if (Vertex_Manifold(vertex))
      Unmark_Entity(activeVertexRegistry_, vertex);
}

EntityList<CurvedEdge> CurvedModelAssembler::Inquire_ActiveEdges() const
{
  // The exact comparison with 0.0 works because the collision passes assign that very value. At 0
  // the markers are ignored and the whole model is listed, since a collision may involve entities
  // that were sewn long ago.
  return currentTolerance_ != 0.0 ? Marked_Entities<CurvedEdge>(activeEdgeRegistry_) : Model_CurvedEdges(model_);
}

EntityList<CurvedVertex> CurvedModelAssembler::Inquire_ActiveVertices() const
{
  return currentTolerance_ != 0.0 ? Marked_Entities<CurvedVertex>(activeVertexRegistry_)
                                  : Model_CurvedVertices(model_);
}

Error CurvedModelAssembler::Vertices_Intersect_Box(IntervalVector3D const& box, EntityList<CurvedVertex>& out) const
{
  out.Clear();
  EntityList<Entity> found;
  // The tree returns vertices whatever their state. While sewing, those without an active marker
  // are taken out again; at 0 all of them count, in step with Inquire_ActiveVertices.
  Error const error = vertexTree_->Intersect_Box(box, found, true);
  for (Entity* entity : found)
    if (CurvedVertex* const vertex = CurvedVertex::Downcast(entity))
      out.Append(vertex);
  if (currentTolerance_ != 0.0)
    for (int i = out.Size() - 1; i >= 0; i--)
      if (!out[i]->Inquire_FirstAttribute(activeVertexRegistry_))
        out.RemoveUnordered(i);
  return error;
}

// ---- One pass ----

Error CurvedModelAssembler::Merge_Elements(bool* done)
{
  *done = false;
  // Reset at the start of each pass, so that afterwards it tells about this pass alone; the loops
  // in Assemble and Remove_ToleranceCollisions end on it.
  changed_ = false;
  // With nothing left to sew, a higher tolerance cannot help either, and done ends the ramp early.
  // At 0 the active sets are not consulted, so their being empty says nothing.
  if (currentTolerance_ != 0.0 && activeEdgeRegistry_->IsEmpty() && activeVertexRegistry_->IsEmpty())
  {
    *done = true;
    return Error::No_errors;
  }
  // The order matters. Imprinting splits an edge where a foreign vertex lies on it and leaves a
  // new vertex close to that one; the vertex merge can then unite the two; the edge merge pairs
  // only edges that already share both end vertices. Run the other way round, a long edge facing
  // two short ones would find no partner in this pass. The first error stops the rest.
  Error error = Imprint_Edges();
  if (error == Error::No_errors)
    error = Merge_Vertices();
  if (error == Error::No_errors)
    error = Merge_Edges();
  return error;
}

// ---- The assembly ramp ----

namespace
{

// The finishing of an assembled model for a caller that takes no list of models back: the
// caller keeps only the model it passed first, so it stays whole (no separation into
// pieces nobody would own) and is never deleted. Regularise; unless that left the model
// empty, orient its sheets relatively and finalise it. The first failure is returned.
Error Model_Finish_Whole(CurvedModel* model)
{
  Error error = model->Op_Regularize(true, true);
  // An empty model returns here with No_errors, without orientation or finalising.
  if (error != Error::No_errors || RQ::ComplexTopologyInquirer::Model_Inquire_Empty(model))
    return error;
  int count = 0;
  error = model->Op_OrientRelatively_Sheets(&count);
  return error != Error::No_errors ? error : model->Op_Finalize();
}

} // namespace

int CurvedModelAssembler::Inquire_RampSteps(double tolerance)
{
  // One step for each LargeSamePoint_ above SamePoint_, plus two. A tolerance of SamePoint_ + 3.5
  // LargeSamePoint_ gives floor(3.5) + 2 = 5 steps, SamePoint_ itself gives 2, and slightly less
  // gives floor(-0.1) + 2 = 1.
  double const steps = std::floor((tolerance - Tolerance::SamePoint_) / Tolerance::LargeSamePoint_) + 2.0;
  // A NaN would pass through the comparison below and has no defined conversion to int; 0 steps
  // makes Assemble skip sewing.
  if (std::isnan(steps))
    return 0;
  // The upper bound is tested in double, before the cast, so a huge or infinite tolerance yields
  // the maximum instead of overflowing an int. Negative values become 0.
  return steps >= MaximumRampSteps ? MaximumRampSteps : static_cast<int>(std::max(steps, 0.0));
}

double CurvedModelAssembler::Inquire_RampTolerance(double tolerance, int step, int steps)
{
  // A single step sews at the requested tolerance (there is nothing to rise from).
  if (steps <= 1)
    return tolerance;
  // With 5 steps f takes 0, 0.25, 0.5, 0.75 and 1: the first step sews at SamePoint_, the last
  // exactly at the requested tolerance. Close matches are thus settled before wider ones are
  // tried. The early return above also keeps the divisor from being 0.
  double const f = static_cast<double>(step) / static_cast<double>(steps - 1);
  return (1.0 - f) * Tolerance::SamePoint_ + f * tolerance;
}

Error CurvedModelAssembler::Assemble(EntityList<CurvedModel>* models, double tolerance, bool keepSewn, bool second,
                                     EntityList<CurvedModel>* out, Array<EntityError>* errors)
{
  // Both outputs are emptied before the inputs are looked at, so they hold nothing stale after an
  // early return. For the same reason models and out must be different lists.
  if (out)
    out->Clear();
  if (errors)
    errors->Clear();
  if (!models || models->IsEmpty())
    return Error::No_errors;

  // The first model takes in the others and carries the result. A failed merge skips the ramp but
  // still goes through the handling at the end, which decides what happens to this model.
  CurvedModel* const first = (*models)[0];
  Error b = Error::No_errors;
  for (int i = 1; i < models->Size() && b == Error::No_errors; i++)
    b = first->Op_Merge((*models)[i]);

  // Created after the merges, because the constructor fills the vertex tree from the model as it
  // stands at that moment.
  std::unique_ptr<CurvedModelAssembler> assembler(new CurvedModelAssembler(first, tolerance, keepSewn, second));
  assembler->Assign_ActiveEdgesAndVertices(nullptr, nullptr);

  int const steps = Inquire_RampSteps(tolerance);
  if (steps >= 1 && b == Error::No_errors)
    for (int i = 0;; i++)
    {
      assembler->currentTolerance_ = Inquire_RampTolerance(tolerance, i, steps);
      bool done = false;
      b = assembler->Merge_Elements(&done);
      if (assembler->changed_ && b == Error::No_errors)
      {
        // What the step changed may now collide within the entities' own tolerances.
        bool const keep = assembler->keepSewn_;
        // Gluing widens tolerances, so entities that were apart may now overlap. The passes at 0
        // repeat until one changes nothing. keepSewn_ has to be restored because
        // Update_ActiveEdgesAndVertices reads it below; currentTolerance_ is set afresh by the
        // next step.
        assembler->currentTolerance_ = 0.0;
        assembler->keepSewn_ = true;
        while (assembler->changed_ && b == Error::No_errors)
        {
          bool innerDone = false;
          b = assembler->Merge_Elements(&innerDone);
        }
        assembler->keepSewn_ = keep;
      }
      if (b == Error::No_errors)
        b = first->Op_Regularize(true, true);
      // Trimmed after regularising, so that the sewn tests see the topology the next step will
      // work on.
      assembler->Update_ActiveEdgesAndVertices();
      // The ramp ends at its last step, on an error, or when the sewing pass found both active
      // sets empty; the flag from the inner passes plays no part.
      if (!(i + 1 < steps && !done && b == Error::No_errors))
        break;
    }

  // Copied before the branches below, which use this list to choose between handing the model back
  // and deleting it.
  if (errors && !assembler->errors_.IsEmpty())
    *errors = assembler->errors_;

  // Four endings. Success without out keeps the first model whole. Success with out lets Op_Finish
  // fill the list, and the model is added unless it was deleted. Failure with recorded errors
  // keeps the model and returns it through out, if given, so the errors still refer to something.
  // Any other failure deletes it, and the caller must not use it again.
  if (b == Error::No_errors && out == nullptr)
    b = Model_Finish_Whole(first);
  else if (b == Error::No_errors)
  {
    bool deleted = false;
    b = first->Op_Finish(out, &deleted);
    if (!deleted)
      out->Append(first);
  }
  else if (errors && !errors->IsEmpty())
  {
    if (out)
      out->Append(first);
  }
  else
    first->Delete();

  assembler.reset();
  return b;
}

// ---- Collision removal ----

Error CurvedModelAssembler::Remove_ToleranceCollisions(CurvedModel* model, Array<EntityError>* errors)
{
  // Tolerance 0 makes each entity count with its own tolerance, and keeping sewn entities brings
  // the whole model into play.
  std::unique_ptr<CurvedModelAssembler> assembler(new CurvedModelAssembler(model, 0.0, true, false));
  if (errors)
    errors->Clear();
  assembler->Assign_ActiveEdgesAndVertices(nullptr, nullptr);
  for (;;)
  {
    bool done = false;
    Error const error = assembler->Merge_Elements(&done);
    // Tested before the error: a pass without changes ends the loop either way, with its error or
    // with the regularised model. The assembler goes first, so its markers and caches are gone
    // before the model is reworked. The model is not deleted here, even on failure.
    if (!assembler->changed_)
    {
      assembler.reset();
      return error != Error::No_errors ? error : model->Op_Regularize(true, true);
    }
    if (error != Error::No_errors)
      return error;
  }
}

// ---- Check ----

Error CurvedModelAssembler::Check_Integrity() const
{
  // A diagnostic that reports and repairs nothing: mismatches go to the debug log and the result
  // is No_errors regardless.
  for (ProjectionObject const* object : vertexTree_->Inquire_Objects())
  {
    CurvedVertex const* const vertex = CurvedVertex::Downcast(object->Inquire_Entity());
    if (!vertex)
      continue;
    double const radius = object->Inquire_ObjectBox().Radius();
    double tol = 0.0;
    vertex->Inquire_Tolerance(&tol);
    // Allows a relative difference of one millionth: for tol = 0.01 the radius may lie between
    // 0.00999999 and 0.01000001. A vertex whose tolerance changed without its tree box following
    // shows up here.
    if (0.999999 * tol > radius || radius > 1.000001 * tol)
      ErrorLogger::LogDebug(
        CharString::Sprintf("ProjectionCurvedVertex has invalid extent box:  %s (%p), radius = %f, tol = %f\n",
                            vertex->Inquire_Description(), static_cast<void const*>(vertex), radius, tol));
  }
  return Error::No_errors;
}
