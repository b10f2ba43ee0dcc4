// MeshFaceLoopJoiner: turns the loops of a mesh face into one closed cycle by bridges, for
// the face triangulator, which needs a single boundary. The face's vertices are projected
// to two dimensions; each loop becomes a ring of half-edges (EnumHalfEdge) indexed by
// projection trees; the growing outer cycle repeatedly takes the loop whose closest vertex
// pair gives an admissible bridge (the bridge leaves both vertices into the face and
// crosses no segment of any loop still to join) and splices the two rings with a pair of
// bridge half-edges. Without edits only the coedges of the joined cycle are reported (a
// coedge at a bridge end appears twice); with edits every bridge also becomes a mesh edge
// (MeshLoop::Euler_Kill_AndMakeEdge), so that the face ends with one loop.
//
// Entry point: Face_Inquire_ConnectedCoedges (static). `newEdges`, when given, is emptied
// first and receives every edge made, in order (also those made before a failure).
// `coedges` (when given) is replaced only on success: a face without loops leaves it
// untouched (0); one loop gives that loop's coedges (0); otherwise the joined cycle in
// ring order from the outer loop's first coedge (a singular loop's half-edge contributes
// a null entry).
// `coords`, when given, supplies the 2-D coordinate of a coedge's start vertex (its result
// is not examined); otherwise the face plane's principal-axis projection is used, which
// keeps counter-clockwise loops counter-clockwise.
//
// Errors (RQ::Error; messages through RQ::ErrorLogger):
//   without edits, singular inner loops (or inner loops without coedges) are dropped with
//     the warning "MeshFaceLoopJoiner:  Ignoring %d singular MeshLoops!\n";
//   a singular loop with caller coordinates: "INTERNAL ERROR:  MeshFaceLoopJoiner:  Cannot
//     handle singular MeshLoops when specifying 2-D coordinates!\n" and Singular_loop
//     (3081), as for a failed tree build;
//   no admissible bridge left: the warning "MeshFaceLoopJoiner::ConnectAllLoops:  No
//     connecting edge found!!\n" and Loops_cross (3075); a failing join (tree merge or
//     rebuild, half-edge removal, an unexpected bridge topology with "INTERNAL ERROR:
//     MeshFaceLoopJoiner:  Unexpected Topology (%s)!\n", or a failing Euler operator)
//     also gives Loops_cross. Edits made before a failure stay.
//
// Ownership and lifetime: one joiner per call, on the entry point's stack; it owns its
// loop records and trees, the trees own the half-edges. Threads: one thread per face.
// The joiner, its records and its half-edges stand outside namespace RQ.
#ifndef RQ_MESH_MESHFACELOOPJOINER_H
#define RQ_MESH_MESHFACELOOPJOINER_H

#include <memory>
#include <vector>

#include "rq/base/Error.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/ProjectionTemporaryEntity.h"

namespace RQ
{
class MeshCoedge;
class MeshEdge;
class MeshFace;
class MeshVertex;
class Topology;
} // namespace RQ

class ProjectionBSPTree;
struct EnumLoop;

// One vertex of a loop ring in two dimensions, standing for the segment from its point to
// its next half-edge's point. Class name and description "EnumHalfEdge", parent
// ProjectionTemporaryEntity. Its box is the segment's (z in [0, 0]); the nearest-point
// query measures to its point lifted to z = 0 (the vertex, not the segment); rays never
// hit it. It belongs to the tree that holds it.
class EnumHalfEdge : public ProjectionTemporaryEntity
{
  RQ_DECLARE_CLASSID(EnumHalfEdge)

public:
  EnumHalfEdge(EnumLoop* loop, RQ::Vector2D const& point, RQ::Topology* topology, RQ::MeshVertex* vertex);
  ~EnumHalfEdge() override;

  char const* Inquire_Description() const override;
  // Entity::Copy.
  RQ::Entity* Copy(bool share) const override;

  // The box of the segment to the next half-edge's point (its own point when unlinked); 0.
  RQ::Error Compute_Geometry() override;
  // Resets the result and the flag, counts one attempt, then the distance to the point
  // lifted to z = 0 with this half-edge as entity; at or beyond the range's upper end the
  // result is reset and the flag set, below its lower end the flag is set. 0.
  RQ::Error Compute_CoordMinimumDistance(ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                                         RQ::Interval const* range, bool* outside,
                                         RQ::IsectProjPoint* result) const override;
  // Resets the result; 0.
  RQ::Error Intersect_Ray(ProjectionObjectStatistics* stats, RQ::Vector3D const& origin,
                          RQ::Vector3D const& direction, RQ::Interval const* range,
                          RQ::IsectProjPoint* result) const override;

  EnumLoop* loop;
  RQ::Vector2D point;
  // The mesh coedge that starts at the vertex, or the singular mesh loop.
  RQ::Topology* topology;
  RQ::MeshVertex* vertex;
  EnumHalfEdge* prev = nullptr;
  EnumHalfEdge* next = nullptr;
};

// One loop in two dimensions: its own tree (the per-loop tree as a subordinate tree, later
// the merged trees and bridge half-edges of absorbed loops; owned), its box, the box
// distance of the exhaustive search, the ring's head and the links of the circular list of
// loops still to join.
struct EnumLoop
{
  EnumLoop();
  ~EnumLoop();
  EnumLoop(EnumLoop const&) = delete;
  EnumLoop& operator=(EnumLoop const&) = delete;

  std::unique_ptr<ProjectionBSPTree> tree;
  RQ::IntervalVector2D box;
  double minDistance = -1.0;
  EnumHalfEdge* head = nullptr;
  EnumLoop* prev = nullptr;
  EnumLoop* next = nullptr;
};

class MeshFaceLoopJoiner
{
public:
  // The caller's 2-D coordinate of a coedge's start vertex.
  using CoordFunction = RQ::Error (*)(RQ::MeshCoedge const*, RQ::Vector2D&);

  // See the file comment.
  static RQ::Error Face_Inquire_ConnectedCoedges(RQ::MeshFace* face, bool makeEdges, CoordFunction coords,
                                                 RQ::EntityList<RQ::MeshCoedge>* coedges,
                                                 RQ::EntityList<RQ::MeshEdge>* newEdges);

  // Builds one record per loop taken (none when a tree build fails or a singular loop
  // meets caller coordinates) and links them in a circle in the face's loop order.
  MeshFaceLoopJoiner(RQ::MeshFace* face, bool makeEdges, CoordFunction coords, RQ::EntityList<RQ::MeshEdge>* newEdges);
  // Deletes the per-loop trees, then the records (each with its own tree).
  ~MeshFaceLoopJoiner();
  MeshFaceLoopJoiner(MeshFaceLoopJoiner const&) = delete;
  MeshFaceLoopJoiner& operator=(MeshFaceLoopJoiner const&) = delete;

private:
  // Absorbs the other loops one at a time into `outer`; false when a join fails or no
  // admissible bridge is left (with its warning).
  bool ConnectAllLoops(EnumLoop* outer);
  // The loop (other than `from`, in the list walked from `start`) and the pair of
  // half-edges of the best bridge from `from`: the closest-approach, nearest-point and
  // exhaustive searches in turn.
  bool FindLoopToConnect(EnumLoop* start, EnumLoop* from, EnumLoop** found, EnumHalfEdge** fromEdge,
                         EnumHalfEdge** toEdge) const;
  bool FindHEsToConnect_Optimized(EnumLoop const* from, ProjectionBSPTree const* search, EnumHalfEdge** fromEdge,
                                  EnumHalfEdge** toEdge) const;
  bool FindHEsToConnect_SubOptimized(EnumLoop const* from, std::vector<EnumLoop*> const& others,
                                     ProjectionBSPTree const* search, EnumHalfEdge** fromEdge,
                                     EnumHalfEdge** toEdge) const;
  // Asks `target` for the nearest half-edge to each half-edge of `loop` within [0, best];
  // bridges are validated against `loop`'s tree and `target` (and `also` when given).
  bool FindHEsToConnect_SubOptimized_OneLoop(EnumLoop const* loop, ProjectionBSPTree const* target,
                                             ProjectionBSPTree const* also, double* best, EnumHalfEdge** fromEdge,
                                             EnumHalfEdge** toEdge) const;
  bool FindHEsToConnect_Exhaustive(EnumLoop const* from, std::vector<EnumLoop*>& others,
                                   ProjectionBSPTree const* search, EnumHalfEdge** fromEdge,
                                   EnumHalfEdge** toEdge) const;
  // Every pair of `from` and `other` closer than the squared distance `best`.
  bool FindHEsToConnect_Exhaustive_OneLoop(EnumLoop const* from, EnumLoop const* other,
                                           ProjectionBSPTree const* search, double* best, EnumHalfEdge** fromEdge,
                                           EnumHalfEdge** toEdge) const;
  // Splices `other`'s ring into `into`'s by the bridge fromEdge-toEdge and back.
  bool ConnectTwoLoops(EnumLoop* into, EnumLoop* other, EnumHalfEdge* fromEdge, EnumHalfEdge* toEdge);
  // With edits, makes the mesh edge of a bridge and points the two bridge half-edges at
  // its uses.
  bool SaveEdge(RQ::Topology** fromTopology, RQ::Topology** toTopology);

  RQ::MeshFace* face_;
  bool makeEdges_;
  RQ::EntityList<RQ::MeshEdge>* newEdges_;
  std::vector<std::unique_ptr<EnumLoop>> loops_;
  std::vector<std::unique_ptr<ProjectionBSPTree>> trees_;
};

#endif
