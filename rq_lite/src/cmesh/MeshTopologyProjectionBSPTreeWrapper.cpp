// MeshTopologyProjectionBSPTreeWrapper: mesh models, sheets, strings, faces, edges and
// vertices (and the compressed forms of sheets and strings) as projection objects, and the
// normal at a mesh face or compressed-sheet parameter.
#include "rq/cmesh/MeshTopologyProjectionBSPTreeWrapper.h"

#include "rq/base/CharString.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/cmesh/CMeshString.h"
#include "rq/cmesh/ProjectionCMeshEdge.h"
#include "rq/cmesh/ProjectionCMeshSheetFace.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/mesh/ProjectionMeshEdge.h"
#include "rq/mesh/ProjectionMeshFace.h"
#include "rq/mesh/ProjectionMeshVertex.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/ProjectionBSPTree.h"

using RQ::Error;

namespace
{

// A compressed string's edge elements (no sub-entity), else its edges (each its own
// sub-entity); the new objects add themselves to the tree, which owns them.
Error Add_MeshString(ProjectionBSPTree* tree, RQ::MeshString const* string)
{
  if (string->Inquire_Compressed())
  {
    // The form is the cached compressed string. Without it there are no elements to add, so the
    // call logs the string and fails before the tree has been touched.
    RQ::CMeshString const* form = string->Inquire_CachedCMeshString();
    if (!form)
    {
      RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
        "INTERNAL ERROR:  MeshTopologyProjectionBSPTreeWrapper::Add_Entity:  %s %p is compressed but has no "
        "CMeshString!\n",
        string->Inquire_Description(), static_cast<void const*>(string)));
      return Error::Invalid_topology;
    }
    // Passing null asks for the number of edge elements alone; each one is then named by its index
    // in the form.
    int const n = form->Inquire_CMeshEdges(nullptr);
    for (int i = 0; i < n; i++)
      new RQ::ProjectionCMeshEdge(tree, form, i, string, nullptr);
    return Error::No_errors;
  }
  RQ::EntityList<RQ::Edge> edges;
  string->Inquire_Edges(&edges, nullptr);
  // An edge that is not a mesh edge is passed over silently and does not make the call fail.
  for (int i = 0; i < edges.Size(); i++)
    if (RQ::MeshEdge const* edge = RQ::MeshEdge::Downcast(edges[i]))
      new RQ::ProjectionMeshEdge(tree, edge, string, edge);
  return Error::No_errors;
}

} // namespace

// Tries the topology classes one after another and adds the projection objects of the first that
// matches. The entity given to the objects is what the caller passed in, and the sub-entity is the
// part of it that was hit. A face, edge or vertex added on its own therefore has itself as entity
// and no sub-entity.
RQ::Error MeshTopologyProjectionBSPTreeWrapper::Add_Entity(ProjectionBSPTree* tree, RQ::Topology const* topology)
{
  // The new objects add themselves to the tree, which owns them.
  if (RQ::MeshModel const* model = RQ::MeshModel::Downcast(topology))
  {
    RQ::EntityList<RQ::Sheet> sheets;
    model->Inquire_Sheets(&sheets, nullptr);
    for (int i = 0; i < sheets.Size(); i++)
    {
      RQ::MeshSheet const* sheet = RQ::MeshSheet::Downcast(sheets[i]);
      if (!sheet)
        continue;
      // The model is the entity and the sheet the sub-entity. The first sheet that fails ends the
      // loop, and objects added for earlier sheets stay in the tree.
      Error const result = ProjectionBSPTree_Add_MeshSheet(tree, sheet, model, sheet);
      if (result != Error::No_errors)
        return result;
    }
    return Error::No_errors;
  }
  if (RQ::MeshSheet const* sheet = RQ::MeshSheet::Downcast(topology))
    return ProjectionBSPTree_Add_MeshSheet(tree, sheet, sheet, nullptr);
  if (RQ::MeshString const* string = RQ::MeshString::Downcast(topology))
    return Add_MeshString(tree, string);
  if (RQ::MeshFace const* face = RQ::MeshFace::Downcast(topology))
  {
    new RQ::ProjectionMeshFace(tree, face, face, nullptr);
    return Error::No_errors;
  }
  if (RQ::MeshEdge const* edge = RQ::MeshEdge::Downcast(topology))
  {
    new RQ::ProjectionMeshEdge(tree, edge, edge, nullptr);
    return Error::No_errors;
  }
  if (RQ::MeshVertex const* vertex = RQ::MeshVertex::Downcast(topology))
  {
    new ProjectionMeshVertex(tree, vertex, vertex, nullptr);
    return Error::No_errors;
  }
  // A null topology also ends up here, which is why the message has a text for it.
  RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
    "MeshTopologyProjectionBSPTreeWrapper::Add_Entity:  Unsupported topology class (%s)\n",
    topology ? topology->Inquire_Description() : "null"));
  return Error::Invalid_entity;
}

// Adds one projection object per face of the sheet. The subEntity argument counts only for a
// compressed sheet, whose elements have no mesh face to name; otherwise each face is its own
// sub-entity. For a model's sheet of 12 faces this gives 12 objects with the model as entity, and
// as sub-entity the sheet when compressed or the respective face when not.
RQ::Error MeshTopologyProjectionBSPTreeWrapper::ProjectionBSPTree_Add_MeshSheet(ProjectionBSPTree* tree,
                                                                                RQ::MeshSheet const* sheet,
                                                                                RQ::Entity const* entity,
                                                                                RQ::Entity const* subEntity)
{
  // The new objects add themselves to the tree, which owns them.
  if (sheet->Inquire_Compressed())
  {
    RQ::CMeshSheet const* form = sheet->Inquire_CachedCMeshSheet();
    if (!form)
    {
      RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
        "INTERNAL ERROR:  MeshTopologyProjectionBSPTreeWrapper::ProjectionBSPTree_Add_MeshSheet:  %s %p is "
        "compressed but has no CMeshSheet!\n",
        sheet->Inquire_Description(), static_cast<void const*>(sheet)));
      return Error::Invalid_topology;
    }
    int const n = form->Inquire_NumCMeshSheetFaces();
    for (int i = 0; i < n; i++)
      new RQ::ProjectionCMeshSheetFace(tree, form, i, entity, subEntity);
    return Error::No_errors;
  }
  RQ::EntityList<RQ::Face> faces;
  sheet->Inquire_Faces(&faces, nullptr);
  for (int i = 0; i < faces.Size(); i++)
    if (RQ::MeshFace const* face = RQ::MeshFace::Downcast(faces[i]))
      new RQ::ProjectionMeshFace(tree, face, entity, face);
  return Error::No_errors;
}

// Gives the normal for a mesh face or a compressed sheet and returns false for anything else,
// leaving the outputs untouched. The flag interpolatedSet is only ever set to true, and only when
// interpolated is requested too, so the caller must clear it beforehand.
bool MeshTopologyProjectionBSPTreeWrapper::Entity_Evaluate_Normal(RQ::Entity const* entity, RQ::Vector2D const& uv,
                                                                  RQ::Vector3D& normal, RQ::Vector3D* interpolated,
                                                                  bool* interpolatedSet)
{
  if (RQ::MeshFace const* face = RQ::MeshFace::Downcast(entity))
  {
    normal = face->Evaluate_Normal(uv);
    if (interpolated)
    {
      *interpolated = face->Interpolate_Normals(uv);
      if (interpolatedSet)
        *interpolatedSet = true;
    }
    return true;
  }
  RQ::MeshSheet const* sheet = RQ::MeshSheet::Downcast(entity);
  // An uncompressed sheet yields no form and so false: its normals have to be asked of the single
  // face. For a compressed sheet uv is the sheet parameter, which also encodes the face element.
  RQ::CMeshSheet const* form = sheet && sheet->Inquire_Compressed() ? sheet->Inquire_CachedCMeshSheet() : nullptr;
  if (!form)
    return false;
  normal = form->Evaluate_Normal(uv);
  if (interpolated)
  {
    *interpolated = form->Interpolate_Normals(uv);
    if (interpolatedSet)
      *interpolatedSet = true;
  }
  return true;
}
