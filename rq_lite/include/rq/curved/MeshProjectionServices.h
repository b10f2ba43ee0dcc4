// MeshProjectionServices: what the topology wrappers of projection trees and the point
// classifier (TopologyProjectionBSPTreeWrapper, ProjectionBSPTreePointClassifier, in this
// folder) ask of faceted topology: filling a tree from mesh entities, the normal at a
// mesh face or compressed-sheet parameter, and the hit vertex and shell normal at a hit
// on a mesh sheet.
//
// Mesh topology and its compressed forms live in the folders above this one (rq/mesh,
// rq/cmesh); the compressed-mesh layer fills this table of plain function pointers and
// installs it while the program starts, from the unit that holds
// MeshTopologyProjectionBSPTreeWrapper. The curved side asks the table only about
// entities that are topology and answer false to Is_CurvedTopology.
//
// Entries:
//   - Add_Entity: MeshTopologyProjectionBSPTreeWrapper::Add_Entity (tree, mesh topology).
//   - Entity_Evaluate_Normal: for a MeshFace (face parameter) or a MeshSheet held
//     compressed (sheet parameter), the normal at uv and, when `interpolated` is given, the
//     normal interpolated from the vertex normals with *interpolatedSet true; answers true.
//     Any other entity: false, outputs untouched.
//   - Compute_HitVertex: for a hit whose end1 entity is a MeshSheet, the first corner
//     vertex of the face hit (the sub-entity MeshFace, or the compressed face that end1's
//     uv encodes) within Tolerance::SamePoint_ of the hit point, or null (logging, as the
//     classifier's texts say, when a compressed uv cannot be decoded); answers true. Any
//     other entity: false, *vertex untouched.
//   - Compute_ShellNormal: for a hit on a MeshSheet, the normal of the face hit for the
//     shell (the face normal when the shell is the sheet's front shell, its negation for the
//     back shell, zero when both are the same shell; zero and Invalid_entity when the shell
//     bounds neither side) and, with a vertex, the face's corner angle there in degrees
//     (*angle starts at -180 when a vertex is given); the code in *status; answers true.
//     Any other entity: false, outputs untouched.
//
// Contract: until a table is installed, or for an entry left null, Call_Add_Entity logs
// "<operation>:  Mesh projection services are not installed!\n" and answers
// Missing_callback (3); the query entries log the same and answer false. Install keeps
// the pointer (the table must outlive every call). Threads: atomic install and lookup;
// the table is only read.
#ifndef RQ_CURVED_MESHPROJECTIONSERVICES_H
#define RQ_CURVED_MESHPROJECTIONSERVICES_H

#include "rq/base/Error.h"

class ProjectionBSPTree;

namespace RQ
{

class Entity;
class IsectProjPoint;
class Shell;
class Topology;
class Vector2D;
class Vector3D;
class Vertex;

struct MeshProjectionServices
{
  Error (*Add_Entity)(ProjectionBSPTree* tree, Topology const* topology) = nullptr;
  bool (*Entity_Evaluate_Normal)(Entity const* entity, Vector2D const& uv, Vector3D& normal,
                                 Vector3D* interpolated, bool* interpolatedSet) = nullptr;
  bool (*Compute_HitVertex)(IsectProjPoint const& hit, Vertex const** vertex) = nullptr;
  bool (*Compute_ShellNormal)(IsectProjPoint const& hit, Shell const* shell, Vertex const* vertex,
                              Vector3D& normal, double* angle, Error* status) = nullptr;

  static void Install(MeshProjectionServices const* services);
  static MeshProjectionServices const* Inquire();

  static Error Call_Add_Entity(ProjectionBSPTree* tree, Topology const* topology);
  static bool Call_Entity_Evaluate_Normal(Entity const* entity, Vector2D const& uv, Vector3D& normal,
                                          Vector3D* interpolated, bool* interpolatedSet);
  static bool Call_Compute_HitVertex(IsectProjPoint const& hit, Vertex const** vertex);
  static bool Call_Compute_ShellNormal(IsectProjPoint const& hit, Shell const* shell, Vertex const* vertex,
                                       Vector3D& normal, double* angle, Error* status);
};

} // namespace RQ

#endif
