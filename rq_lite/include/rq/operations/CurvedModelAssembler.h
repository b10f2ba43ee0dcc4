// CurvedModelAssembler: sews curved models. Assemble merges a list of models into the
// first one and then, over a rising ramp of tolerances, imprints vertices onto the edges
// they lie on, merges vertices that collide (first inserting an edge through a face that
// both vertices bound, then collapsing the edge between them or gluing them), glues
// coincident edges that join the same two vertices (killing narrow two-edge faces on them
// first), regularises the model and finally splits it into separate models.
// Remove_ToleranceCollisions runs the same passes at the tolerance 0 (only the entities'
// own tolerances decide), and Improve_PolesAndSeams is the last clean-up of an imported
// model: the vertex and edge passes face by face, regularisation, seam softening and,
// when anything changed, the collision removal.
//
// The assembler is a tool object that lives for one operation: the static entry points
// construct it on the model, run the passes and destroy it. It changes the model in place
// through the Euler operators of the curved topology. It owns its vertex tree (every
// vertex of the model as a box of half-width its tolerance around its point), the
// registry of per-edge caches (AssemblyEdgeAttribute: extent box and length, invalidated
// by change events) and the two marker registries of the active edge and vertex sets.
// The model is not owned.
//
// Tolerances: the current tolerance starts at the constructor's tolerance; the assembly
// ramp sets it per step, and 0 means every vertex and edge of the model is active and
// each entity's own tolerance applies. The assembler tolerance of an edge (a vertex) is
// max(t, min(m, 0.5 x current tolerance)), t its own tolerance and m its maximum
// tolerance; Vertex_Inquire_MaxTolerance uses the constructor's tolerance instead.
//
// Errors: operations return an RQ::Error (0 success) and stop at the first failure of a
// step. Assemble deletes the merged model on failure unless errors were collected in a
// given error list, in which case the model is handed back in the output list. Messages:
// "INTERNAL ERROR:  CurvedModelAssembler::CurvedModelAssembler:  Cannot discretize
// ProjectionBSPTree!" when the vertex tree cannot be built; the statistics text at info
// level on destruction when anything changed; the box check of Check_Integrity at debug
// level.
//
// Threads: runs on the caller's thread and takes no lock of its own; nothing else may use
// the model during an operation.
#ifndef RQ_OPERATIONS_CURVEDMODELASSEMBLER_H
#define RQ_OPERATIONS_CURVEDMODELASSEMBLER_H

#include <cstdint>
#include <memory>

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/base/SetClassification.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"

namespace RQ
{
class AttributeRegistry;
class CurvedCoedge;
class CurvedEdge;
class CurvedFace;
class CurvedModel;
class CurvedVertex;
class IntervalVector3D;
class Vector3D;
} // namespace RQ

class AssemblyEdgeAttribute;
class ProjectionBSPTree;

// The counters of what an assembler did, zero at construction.
struct CurvedModelAssemblerStatistics
{
  std::uint32_t edgesSplit = 0;        // edge splits by point imprinting
  std::uint32_t mef = 0;               // edges inserted inside one loop before a vertex merge
  std::uint32_t mekr = 0;              // edges inserted between two loops before a vertex merge
  std::uint32_t shortEdgesGlued = 0;   // short edges glued between two merging vertices
  std::uint32_t edgesCollapsed = 0;    // edges collapsed to merge their two vertices
  std::uint32_t verticesGlued = 0;     // vertex pairs glued without an edge
  std::uint32_t edgesGlued = 0;        // coincident edge pairs glued
  std::uint32_t narrowFacesKilled = 0; // narrow two-edge faces killed before a glue

  // True when any counter is nonzero.
  bool Inquire_Modified() const;
  // "====> CurvedModel assembly statistics <====" and, when modified, one line per
  // counter (the MEF, MEKR, short-edge and narrow-face lines only when nonzero) and a
  // closing rule; otherwise "  No topological changes made". Every line ends with a
  // newline.
  RQ::CharString ToCharString() const;
};

// A vertex found near the vertex being merged, with its squared distance to it.
struct CMASSEM_CandidateVertex
{
  RQ::CurvedVertex* vertex;
  double distance2;
};

// qsort order of candidates: smaller squared distance first (-1, 1, or 0 when equal).
int CompareVertexDistance(void const* first, void const* second);

class CurvedModelAssembler
{
public:
  // Merges the models into the first, sews it over the tolerance ramp and finishes it;
  // the separated pieces (and the first model, unless finishing deleted it) go to `out`.
  // The further models are consumed by the merge. `errors` may be null; when given it
  // receives the errors of failed edge glues, and a failed assembly that collected some
  // hands the model back in `out` instead of deleting it. `out` may be null: the caller
  // then keeps only the first model, which is finished whole (regularised, its sheets
  // oriented and finalised, not separated and never deleted while the assembly succeeds),
  // and a failed assembly that collected errors leaves it to the caller as well.
  static RQ::Error Assemble(RQ::EntityList<RQ::CurvedModel>* models, double tolerance, bool keepSewn,
                            bool second, RQ::EntityList<RQ::CurvedModel>* out,
                            RQ::Array<RQ::EntityError>* errors);
  // Merges whatever collides within the entities' own tolerances, then regularises.
  // `errors` (may be null) is emptied and nothing is put into it.
  static RQ::Error Remove_ToleranceCollisions(RQ::CurvedModel* model, RQ::Array<RQ::EntityError>* errors);
  // The pole and seam clean-up of an imported model (see the file comment). `errors`
  // (may be null) is emptied and nothing is put into it.
  static RQ::Error Improve_PolesAndSeams(RQ::CurvedModel* model, RQ::Array<RQ::EntityError>* errors);

  // Builds the vertex tree of the model and the registries; the model is not owned and
  // must outlive the assembler.
  CurvedModelAssembler(RQ::CurvedModel* model, double tolerance, bool keepSewn, bool second);
  // Deletes the edge caches and the vertex tree, logs the statistics at info level when
  // anything changed, then deletes the marker registries.
  ~CurvedModelAssembler();
  CurvedModelAssembler(CurvedModelAssembler const&) = delete;
  CurvedModelAssembler& operator=(CurvedModelAssembler const&) = delete;

  // Active sets: the given edges and vertices (null: all of the model), without sewn
  // edges and manifold vertices unless keep-sewn is set.
  void Assign_ActiveEdgesAndVertices(RQ::EntityList<RQ::CurvedEdge> const* edges,
                                     RQ::EntityList<RQ::CurvedVertex> const* vertices);
  // Drops sewn edges and manifold vertices from the active sets unless keep-sewn is set.
  void Update_ActiveEdgesAndVertices();
  // The marked edges / vertices, or all of the model at the current tolerance 0.
  RQ::EntityList<RQ::CurvedEdge> Inquire_ActiveEdges() const;
  RQ::EntityList<RQ::CurvedVertex> Inquire_ActiveVertices() const;
  // The vertices whose tree boxes meet the box (active ones only at a nonzero current
  // tolerance).
  RQ::Error Vertices_Intersect_Box(RQ::IntervalVector3D const& box, RQ::EntityList<RQ::CurvedVertex>& out) const;

  // One pass of imprinting, vertex merging and edge merging; `done` is set when there was
  // nothing left to do.
  RQ::Error Merge_Elements(bool* done);

  // Imprinting.
  RQ::Error Imprint_Edges();
  RQ::Error Edge_Imprint_Vertices(RQ::CurvedEdge* edge);
  RQ::Error Edge_ConditionallyImprint_Vertex(RQ::CurvedEdge* edge, RQ::CurvedVertex* vertex, double tolerance,
                                             RQ::CurvedEdge** newEdge);
  RQ::Error Edge_ConditionallyImprint_Point(RQ::CurvedEdge* edge, RQ::Vector3D const& point, double tolerance,
                                            RQ::CurvedEdge** newEdge, RQ::CurvedVertex** newVertex);

  // Vertex merging.
  RQ::Error Merge_Vertices();
  RQ::Error Vertex_Merge_Vertices(RQ::CurvedVertex* vertex);
  RQ::Error Vertex_Merge(RQ::CurvedVertex* keep, RQ::CurvedVertex* other, double tolerance);
  bool Vertex_Inquire_VertexToleranceCollision(RQ::CurvedVertex* vertex, RQ::CurvedVertex* other,
                                               double* collisionDistance);
  RQ::EntityList<RQ::CurvedEdge> Vertex_Inquire_EdgesConnectingVertex(RQ::CurvedVertex* vertex,
                                                                      RQ::CurvedVertex* other,
                                                                      RQ::Array<unsigned char>& senses) const;
  RQ::Error Vertex_Handle_EdgesConnectingVertex(RQ::CurvedVertex* vertex, RQ::CurvedVertex* other, double tolerance,
                                                RQ::CurvedEdge** keptEdge);
  RQ::EntityList<RQ::CurvedFace> Vertex_Inquire_FacesConnectingVertex(RQ::CurvedVertex* vertex,
                                                                      RQ::CurvedVertex* other) const;
  RQ::EntityList<RQ::CurvedFace> Vertex_Inquire_FacesConnectingEdge(RQ::CurvedVertex* vertex,
                                                                    RQ::CurvedEdge* edge) const;
  RQ::Error Vertex_Handle_FacesConnectingVertex(RQ::CurvedVertex* vertex, RQ::CurvedVertex* other, double tolerance);

  // Edge merging and narrow faces.
  RQ::Error Merge_Edges();
  RQ::Error Edge_Merge_Edges(RQ::CurvedEdge* edge);
  RQ::Error Edge_Glue(RQ::CurvedEdge* keep, RQ::CurvedEdge* other, unsigned char sense, bool flag);
  RQ::Error Edge_Kill_NarrowFaces(RQ::CurvedEdge* edge);
  bool Face_Inquire_Narrow(RQ::CurvedFace* face, double* width, double* tolerance);

  // Edge insertion through a face before a vertex merge.
  RQ::Error Coedges_Inquire_GeometricMEFCandidate(RQ::CurvedCoedge* first, RQ::CurvedCoedge* second, double tolerance,
                                                  bool* candidate, bool* secondShorter);
  RQ::Error Coedges_Inquire_GeometricMEKRCandidate(RQ::CurvedCoedge* first, RQ::CurvedCoedge* second,
                                                   double tolerance, bool* candidate);
  RQ::Error Coedges_Inquire_JoinableBasedOnRadialOrdering(RQ::CurvedCoedge* first, RQ::CurvedCoedge* second,
                                                          bool* joinable);
  RQ::Error Coedge_Classify_Coedge(RQ::CurvedCoedge* first, RQ::CurvedCoedge* second,
                                   RQ::SetClassification* classification);
  RQ::Error Loop_Make_EdgeAndFace(RQ::CurvedCoedge* first, RQ::CurvedCoedge* second);
  RQ::Error Loop_Kill_AndMakeEdge(RQ::CurvedCoedge* first, RQ::CurvedCoedge* second);

  // Per-edge caches and the assembler tolerances.
  RQ::Error Edge_Inquire_Attribute(RQ::CurvedEdge* edge, AssemblyEdgeAttribute** attribute);
  RQ::Error Edge_Inquire_ExtentBox(RQ::CurvedEdge* edge, RQ::IntervalVector3D& box);
  RQ::Error Edge_Inquire_Length(RQ::CurvedEdge* edge, double* length);
  RQ::Error Edge_Inquire_Tolerance(RQ::CurvedEdge* edge, double* tolerance) const;
  RQ::Error Vertex_Inquire_Tolerance(RQ::CurvedVertex* vertex, double* tolerance) const;
  RQ::Error Vertex_Inquire_MaxTolerance(RQ::CurvedVertex* vertex, double* tolerance) const;

  // Logs, at debug level, every vertex-tree box whose half-width is not the vertex's
  // tolerance. Always 0.
  RQ::Error Check_Integrity() const;

  // State for the callers and the tests.
  double Inquire_Tolerance() const { return tolerance_; }
  double Inquire_CurrentTolerance() const { return currentTolerance_; }
  void Assign_CurrentTolerance(double tolerance) { currentTolerance_ = tolerance; }
  bool Inquire_Changed() const { return changed_; }
  bool Inquire_ChangedSinceConstruction() const { return changedSinceConstruction_; }
  CurvedModelAssemblerStatistics const& Inquire_Statistics() const { return statistics_; }
  RQ::Array<RQ::EntityError> const& Inquire_Errors() const { return errors_; }
  ProjectionBSPTree const* Inquire_VertexTree() const { return vertexTree_.get(); }

  // The ramp of Assemble: floor((tolerance - SamePoint_) / LargeSamePoint_) + 2 steps, at
  // most 20 (none below SamePoint_ - LargeSamePoint_, and none for NaN), and the current
  // tolerance of step i of `steps`, rising linearly from SamePoint_ at the first step to the
  // tolerance at the last; a single step (a tolerance from SamePoint_ - LargeSamePoint_ up
  // to SamePoint_, 0 included) sews at the tolerance itself.
  static int Inquire_RampSteps(double tolerance);
  static double Inquire_RampTolerance(double tolerance, int step, int steps);

  // How many times the assemblers of the calling thread have listed every edge or every
  // vertex of their model (a pass at the tolerance 0 does; the ramp's steps use their
  // active sets). It only grows; the difference over an operation tells its passes' cost,
  // which must not grow with the number of faces that the passes visit.
  static std::uint64_t Inquire_ModelListings();

private:
  void Set_Changed() { changed_ = changedSinceConstruction_ = true; }

  double tolerance_;
  double currentTolerance_;
  bool keepSewn_;
  bool second_;
  std::unique_ptr<ProjectionBSPTree> vertexTree_;
  RQ::AttributeRegistry* edgeAttributeRegistry_;
  RQ::AttributeRegistry* activeEdgeRegistry_;
  RQ::AttributeRegistry* activeVertexRegistry_;
  RQ::CurvedModel* model_;
  bool changed_;
  bool changedSinceConstruction_;
  RQ::EntityList<RQ::CurvedVertex> newVertices_;
  CurvedModelAssemblerStatistics statistics_;
  RQ::Array<RQ::EntityError> errors_;
};

#endif
