// MeshTopologyProjectionBSPTreeWrapper: fills a projection tree from faceted topology, and
// fills the curved layer's MeshProjectionServices table (installed while the program
// starts, with the compressed-mesh layer's other tables).
//
// Add_Entity, by class (entity = the topology handed in):
//   - MeshModel: the sheet step for every sheet (no strings, no free vertices);
//   - MeshSheet: the sheet step;
//   - MeshString: held compressed, one ProjectionCMeshEdge per edge element (no
//     sub-entity); otherwise one ProjectionMeshEdge per edge (sub-entity the edge);
//   - MeshFace, MeshEdge, MeshVertex: one ProjectionMeshFace, ProjectionMeshEdge,
//     ProjectionMeshVertex (no sub-entity).
// Another class logs "MeshTopologyProjectionBSPTreeWrapper::Add_Entity:  Unsupported
// topology class (%s)\n" and answers Invalid_entity (2088).
// A string marked compressed without its CMeshString logs "INTERNAL ERROR:
// MeshTopologyProjectionBSPTreeWrapper::Add_Entity:  %s %p is compressed but has no
// CMeshString!\n" and answers Invalid_topology (3074).
// Sheet step (ProjectionBSPTree_Add_MeshSheet): a sheet held compressed gives one
// ProjectionCMeshSheetFace per face element with the given entity and sub-entity; otherwise
// one ProjectionMeshFace per face with the face as sub-entity (the given sub-entity is not
// used). Answers 0. A sheet marked compressed without its CMeshSheet logs "INTERNAL
// ERROR:  MeshTopologyProjectionBSPTreeWrapper::ProjectionBSPTree_Add_MeshSheet:  %s %p is
// compressed but has no CMeshSheet!\n" and answers Invalid_topology (3074).
//
// Entity_Evaluate_Normal (the table's entry of that name): a MeshFace at a face parameter
// (MeshFace::Evaluate_Normal, Interpolate_Normals) or a MeshSheet held compressed at a
// sheet parameter (CMeshSheet::Evaluate_Normal, Interpolate_Normals): the normal and, when
// `interpolated` is given, the interpolated normal with *interpolatedSet true; true. Any
// other entity (an uncompressed sheet among them): false, outputs untouched.
//
// Stateless; no lock of its own.
#ifndef RQ_CMESH_MESHTOPOLOGYPROJECTIONBSPTREEWRAPPER_H
#define RQ_CMESH_MESHTOPOLOGYPROJECTIONBSPTREEWRAPPER_H

#include "rq/base/Error.h"

namespace RQ
{
class Entity;
class MeshSheet;
class Topology;
class Vector2D;
class Vector3D;
} // namespace RQ

class ProjectionBSPTree;

class MeshTopologyProjectionBSPTreeWrapper
{
public:
  MeshTopologyProjectionBSPTreeWrapper() = delete;

  static RQ::Error Add_Entity(ProjectionBSPTree* tree, RQ::Topology const* topology);
  static RQ::Error ProjectionBSPTree_Add_MeshSheet(ProjectionBSPTree* tree, RQ::MeshSheet const* sheet,
                                                   RQ::Entity const* entity, RQ::Entity const* subEntity);
  static bool Entity_Evaluate_Normal(RQ::Entity const* entity, RQ::Vector2D const& uv, RQ::Vector3D& normal,
                                     RQ::Vector3D* interpolated, bool* interpolatedSet);
};

#endif
