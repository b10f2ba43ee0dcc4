// CurvedModelImprinter: a curved model imprinted with the faces of tool models, the
// regular form of the edge-to-topology mapper that comes out of it, and the finishing
// of the imprinted models with the check that finishing kept them whole.
#include "rq/operations/CurvedModelImprinter.h"

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/Geometry.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReferenceList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MappedEntity.h"
#include "rq/operations/CurvedFaceImprinter.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Topology.h"

using RQ::Array;
using RQ::CharString;
using RQ::Coedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::Entity;
using RQ::EntityList;
using RQ::EntityMapper;
using RQ::Error;
using RQ::Face;
using RQ::Geometry;
using RQ::Topology;
using RQ::UIDMapper;

namespace
{

// The curved faces of the model, appended to `faces`.
void Append_Faces(CurvedModel const* model, EntityList<CurvedFace>& faces)
{
  EntityList<Face> modelFaces;
  model->Inquire_Faces(&modelFaces, nullptr);
  for (int i = 0; i < modelFaces.Size(); i++)
    if (CurvedFace* const face = CurvedFace::Downcast(modelFaces[i]))
      faces.Append(face);
}

// Finishes an imprinted model, which must come out as the one model it was: a finish
// that deletes it or splits models off it is reported and gives 3074. On either failure
// the split-off models that still exist are deleted.
Error Finish_Imprinted(CurvedModel* model)
{
  EntityList<CurvedModel> extra;
  bool deleted = false;
  Error result = model->Op_Finish(&extra, &deleted);
  if (result == Error::No_errors && (deleted || extra.Size() > 0))
  {
    RQ::ErrorLogger::LogError(
      "INTERNAL ERROR:  CurvedModelImprinter::Model_Imprint_Models:  Unexpected topology after regularization!\n");
    result = Error::Invalid_topology;
  }
  // A failing finish deletes the models it split off itself and lists only those left.
  if (result != Error::No_errors && extra.Size() > 0)
    Entity::Delete_Multiple(&extra.Upcast_NonConst<Entity>());
  return result;
}

} // namespace

Error CurvedModelImprinter::Model_Imprint_Models(CurvedModel* model, EntityList<CurvedModel> const* tools,
                                                 double tolerance, bool mutual, EntityMapper** mapper,
                                                 EntityList<Geometry>* newGeometry)
{
  if (mapper)
    *mapper = nullptr;
  if (newGeometry)
    newGeometry->Clear();
  EntityList<Geometry> made;
  EntityList<CurvedFace> faces;
  EntityList<CurvedFace> toolFaces;
  if (model)
    Append_Faces(model, faces);
  for (int i = 0; tools && i < tools->Size(); i++)
    if ((*tools)[i])
      Append_Faces((*tools)[i], toolFaces);

  EntityMapper* edgeMapper = nullptr;
  Error result = CurvedFaceImprinter::Faces_Imprint_Faces(faces, toolFaces, tolerance, mutual, &edgeMapper, made);
  if (edgeMapper)
  {
    Error const regular = EdgeToTopologyMapper_Regularize(edgeMapper);
    if (regular != Error::No_errors)
      result = regular;
  }

  // Finishing may delete geometry (a curve of an edge merged away): watch it.
  RQ::EntityReferenceList<Geometry> watched;
  watched.Append_All(made);
  if (result == Error::No_errors && model)
    result = Finish_Imprinted(model);
  for (int i = 0; mutual && result == Error::No_errors && tools && i < tools->Size(); i++)
    if ((*tools)[i])
      result = Finish_Imprinted((*tools)[i]);

  if (newGeometry)
    *newGeometry = watched.Existing();
  watched.Clear();
  if (mapper)
    *mapper = edgeMapper;
  else
    delete edgeMapper;
  return result;
}

Error CurvedModelImprinter::EdgeToTopologyMapper_Regularize_Partial(EntityMapper* mapper, bool sources)
{
  if (!mapper)
    return Error::No_errors;
  EntityList<CurvedEdge> edges;
  mapper->Inquire_Entities(sources, &edges);
  for (int i = 0; i < edges.Size(); i++)
  {
    CurvedEdge* const edge = edges[i];
    if (!edge->Euler_Inquire_Kill_AndMakeLoop_Candidate(true))
      continue;
    EntityList<Coedge> coedges;
    edge->Inquire_Coedges(&coedges, nullptr);
    if (coedges.Size() == 0 || !coedges[0]->Inquire_Loop())
      continue;
    Face* const face = coedges[0]->Inquire_Loop()->Inquire_Face();
    if (!face)
      continue;
    Array<unsigned long> mapped;
    if (sources)
      mapper->Map_UID(UIDMapper::Entity_UID(edge), &mapped);
    else
      mapper->ReverseMap_UID(UIDMapper::Entity_UID(edge), &mapped);
    for (int k = 0; k < mapped.Size(); k++)
    {
      Topology* const other = RQ::Mapped_As<Topology>(mapped[k], !sources);
      if (!other)
        continue;
      if (sources)
        mapper->Add_Mapping(face, other, false);
      else
        mapper->Add_Mapping(other, face, false);
    }
  }
  return Error::No_errors;
}

Error CurvedModelImprinter::EdgeToTopologyMapper_Regularize(EntityMapper* mapper)
{
  if (!mapper)
    return Error::No_errors;
  Error const first = EdgeToTopologyMapper_Regularize_Partial(mapper, true);
  Error const second = EdgeToTopologyMapper_Regularize_Partial(mapper, false);
  Error const result = second != Error::No_errors ? second : first;

  // No face stays paired with a face.
  EntityList<CurvedFace> faces;
  mapper->Inquire_Entities(true, &faces);
  for (int i = 0; i < faces.Size(); i++)
  {
    Array<unsigned long> mapped;
    mapper->Map_UID(UIDMapper::Entity_UID(faces[i]), &mapped);
    for (int k = 0; k < mapped.Size(); k++)
    {
      Topology* const target = RQ::Mapped_As<Topology>(mapped[k]);
      if (CurvedFace* const targetFace = CurvedFace::Downcast(target))
        mapper->Remove_Mapping(faces[i], targetFace);
    }
  }
  return result;
}
