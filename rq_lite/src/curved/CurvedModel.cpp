// CurvedModel: creation, finishing, geometry inquiries, point classification, integrity
// check, record and copy of the curved model; the model operations it hands to the
// operations layer through its table.
#include "rq/curved/CurvedModel.h"

#include "rq/base/CharString.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curved/ProjectionBSPTreePointClassifier.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/Database.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReferenceList.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/surfaces/Plane.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

RQ_DEFINE_CLASSID(CurvedModel, Model)

namespace
{

// The geometry that each kind of topology binds: a face its surface, an edge its edge
// curve (the basis of a trimmed one), a coedge its surface curve.
Entity* Bound_Geometry(Face const* face)
{
  CurvedFace const* const curved = CurvedFace::Downcast(face);
  return curved ? curved->Inquire_Surface(nullptr) : nullptr;
}
Entity* Bound_Geometry(Edge const* edge)
{
  CurvedEdge const* const curved = CurvedEdge::Downcast(edge);
  return curved ? curved->Inquire_Curve(nullptr) : nullptr;
}
Entity* Bound_Geometry(Coedge const* coedge)
{
  CurvedCoedge const* const curved = CurvedCoedge::Downcast(coedge);
  return curved ? curved->Inquire_SurfaceCurve(nullptr) : nullptr;
}

// The distinct geometry of the listed topology, in order of first use.
template<class T, class G>
void Collect_Distinct(EntityList<T> const& topology, EntityList<G>* out)
{
  out->Clear();
  EntitySet<Entity> set;
  EntityList<Entity> order;
  for (int i = 0; i < topology.Size(); i++)
  {
    Entity* const geometry = Bound_Geometry(topology[i]);
    if (geometry && !set.Contains(geometry))
    {
      set.Insert(geometry);
      order.Append(geometry);
    }
  }
  for (int i = 0; i < order.Size(); i++)
    out->Append(static_cast<G*>(static_cast<void*>(order[i])));
}

// A model whose edges all join two uses of opposite sense (or that has no edge) is a
// surface closed on itself: it is finished, and must stay one model. The finish may
// delete the model (then *model is null); models a successful finish split off belong to
// nobody and are deleted. 2089 when the model did not stay one.
Error Finish_WhenClosed(CurvedModel** model)
{
  EntityList<Edge> edges;
  (*model)->Inquire_Edges(&edges, nullptr);
  for (int i = 0; i < edges.Size(); i++)
  {
    Edge::TopolType type = Edge::TopolType_Wire;
    if (edges[i]->Inquire_TopologicalType(&type) != Error::No_errors || type != Edge::TopolType_Manifold)
      return Error::No_errors;
  }
  EntityList<CurvedModel> newModels;
  bool deleted = false;
  Error const error = (*model)->Op_Finish(&newModels, &deleted);
  if (deleted)
    *model = nullptr;
  // A failed finish has dealt with its models itself (those still listed are bound
  // elsewhere and not to be deleted).
  if (error != Error::No_errors)
    return error;
  for (int i = 0; i < newModels.Size(); i++)
    newModels[i]->Delete();
  return newModels.Size() > 0 || deleted ? Error::Invalid_specification : Error::No_errors;
}

} // namespace

Error CurvedModel::Op_Create(CurvedModel** model)
{
  CurvedModel* const made = new CurvedModel();
  *model = made;
  return made->Model::Op_Create();
}

Error CurvedModel::Create_FromSurface(Surface* surface, bool withFullLoop, CurvedModel** model, CurvedFace** face)
{
  *model = nullptr;
  if (face)
    *face = nullptr;
  Error error = Op_Create(model);
  if (error != Error::No_errors)
    return error;
  CurvedSheet* sheet = nullptr;
  error = CurvedSheet::Op_Create(*model, &sheet, nullptr);
  if (error != Error::No_errors)
    return error;
  CurvedFace* made = nullptr;
  error = CurvedFace::Op_Create(sheet, surface, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &made, nullptr);
  if (error != Error::No_errors)
    return error;
  if (withFullLoop)
  {
    CurvedLoop* loop = nullptr;
    error = CurvedLoop::Create_FullSurface(made, &loop);
    if (error != Error::No_errors)
    {
      (*model)->Delete();
      *model = nullptr;
      return error;
    }
    error = Finish_WhenClosed(model);
    if (error != Error::No_errors)
      return error;
  }
  if (face)
    *face = made;
  return Error::No_errors;
}

Error CurvedModel::Read_Native(NativeFileReader const* reader, Entity** model)
{
  *model = nullptr;
  CurvedModel* const made = new CurvedModel();
  Error const error = Model::Read_Native(reader, made);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *model = made;
  return error;
}

Error CurvedModel::Assemble(EntityList<CurvedModel>* models, double tolerance, bool keepSewn, bool second,
                            EntityList<CurvedModel>* results, Array<EntityError>* errors)
{
  return CurvedOperationsServices::Call_Models_Assemble(models, tolerance, keepSewn, second, results, errors);
}

char const* CurvedModel::Inquire_Description() const
{
  return "Curved Model";
}

bool CurvedModel::Is_CurvedTopology() const
{
  return true;
}

TopologyFactory const* CurvedModel::Inquire_Factory() const
{
  return CurvedTopologyFactory::Instance();
}

Entity* CurvedModel::Copy(bool share) const
{
  return Entity::Copy(share);
}

Entity* CurvedModel::Internal_Copy() const
{
  return new CurvedModel(*this);
}

Error CurvedModel::Write_Native(NativeFileWriter* writer) const
{
  Error const error = writer->WriteEntityHeader(this, "CurvedModel");
  return error == Error::No_errors ? Model::Write_Native(writer) : error;
}

Error CurvedModel::Op_Finish(EntityList<CurvedModel>* newModels, bool* deleted)
{
  return Model::Op_Finish(newModels ? &newModels->Upcast_NonConst<Model>() : nullptr, deleted);
}

void CurvedModel::Inquire_Surfaces(EntityList<Surface>* surfaces) const
{
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  Collect_Distinct(faces, surfaces);
}

void CurvedModel::Inquire_Curves(EntityList<Curve>* curves) const
{
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  Collect_Distinct(edges, curves);
}

void CurvedModel::Inquire_SurfaceCurves(EntityList<SurfaceCurve>* curves) const
{
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  Collect_Distinct(coedges, curves);
}

Error CurvedModel::Classify_Coords(Array<Vector3D> const& points, Array<IsectProjPoint>& hits,
                                   Array<SetClassification>& classes) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Error const result = ProjectionBSPTreePointClassifier::Classify_Sheets(sheets, nullptr, points, hits, classes);
  // An outside point that names nothing lies in the infinite region, the head region.
  for (int j = 0; j < classes.Size() && j < hits.Size(); j++)
    if (classes[j] == SetClassification_Out && !hits[j].end1.entity)
      hits[j].end1.entity = mr_p_;
  return result;
}

Error CurvedModel::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  Error result = Internal_Check_Integrity();
  auto check = [&result](Entity const* entity) {
    Error const error = entity->Check_Integrity(0, nullptr);
    if (error != Error::No_errors)
      result = error;
  };
  EntityList<Region> regions;
  Inquire_Regions(&regions, nullptr);
  for (int i = 0; i < regions.Size(); i++)
    check(regions[i]);
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  for (int i = 0; i < sheets.Size(); i++)
    check(sheets[i]);
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  for (int i = 0; i < strings.Size(); i++)
    check(strings[i]);
  // An edge of a string is checked by its string.
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  for (int i = 0; i < edges.Size(); i++)
    if (!edges[i]->Inquire_String())
      check(edges[i]);
  EntityList<Vertex> vertices;
  Inquire_Vertices(&vertices, nullptr);
  for (int i = 0; i < vertices.Size(); i++)
    check(vertices[i]);
  return result;
}

Error CurvedModel::Op_Boolean(CurvedModel* tool, BooleanOp op, double tolerance, EntityList<CurvedModel>* results,
                              EntityList<Geometry>* newGeometry, bool* changed)
{
  return CurvedOperationsServices::Call_Model_Boolean(this, tool, op, tolerance, results, newGeometry, changed);
}

Error CurvedModel::Op_Separate_ListedFaces(EntityList<CurvedFace> const* faces, bool separately,
                                           EntityList<CurvedModel>* kept, EntityList<CurvedModel>* separated)
{
  return CurvedOperationsServices::Call_Model_Separate_ListedFaces(this, faces, separately, kept, separated);
}

namespace
{

// Whether an imprint changed nothing: its mapper relates nothing either way and it made no
// geometry.
bool Imprint_ChangedNothing(EntityMapper const* mapper, EntityList<Geometry> const* newGeometry)
{
  if (newGeometry->Size() != 0)
    return false;
  if (!mapper)
    return true;
  Array<unsigned long> sources;
  Array<unsigned long> targets;
  mapper->Inquire_UIDs(&sources);
  mapper->ReverseInquire_UIDs(&targets);
  return sources.Size() == 0 && targets.Size() == 0;
}

// The numbers of faces, edges and vertices of a model, to tell whether an imprint changed
// its topology.
struct TopologyCounts
{
  int faces = 0;
  int edges = 0;
  int vertices = 0;

  explicit TopologyCounts(CurvedModel const* model)
  {
    model->Inquire_Faces(nullptr, &faces);
    model->Inquire_Edges(nullptr, &edges);
    model->Inquire_Vertices(nullptr, &vertices);
  }
  bool operator==(TopologyCounts const& other) const
  {
    return faces == other.faces && edges == other.edges && vertices == other.vertices;
  }
};

// The working copies of an imprint: of this model, and of the tools when they are
// imprinted too (otherwise the tools themselves, which are only read). Every copy made
// is watched, so that what is left of them can go.
struct ImprintCopies
{
  CurvedModel* self = nullptr;
  EntityList<CurvedModel> tools;
  EntityReferenceList<CurvedModel> made;

  // Deletes what is left of the copies and of the pieces listed.
  void Delete_Left(EntityList<CurvedModel> const* kept, EntityList<CurvedModel> const* second)
  {
    if (kept)
      made.Append_All(*kept);
    if (second)
      made.Append_All(*second);
    EntityList<Entity> left;
    for (int i = 0; i < made.Size(); i++)
      if (CurvedModel* const model = made[i])
        left.Append(model);
    made.Clear();
    Entity::Delete_Multiple(&left);
  }
};

// Makes the copies; false (with nothing left behind) when one cannot be made.
bool Make_ImprintCopies(CurvedModel const* model, EntityList<CurvedModel> const& tools, bool imprintTools,
                        ImprintCopies* copies)
{
  copies->self = model->Copy_InDatabase();
  if (!copies->self)
    return false;
  copies->made.Append(copies->self);
  for (int i = 0; i < tools.Size(); i++)
  {
    CurvedModel* const tool = !imprintTools ? tools[i] : tools[i] ? tools[i]->Copy_InDatabase() : nullptr;
    if (imprintTools && tools[i] && !tool)
    {
      copies->Delete_Left(nullptr, nullptr);
      return false;
    }
    if (imprintTools && tool)
      copies->made.Append(tool);
    copies->tools.Append(tool);
  }
  return true;
}

} // namespace

CurvedModel* CurvedModel::Copy_InDatabase() const
{
  CurvedModel* const copy = CurvedModel::Downcast(Copy(false));
  if (!copy)
    return nullptr;
  if (Database* const database = Inquire_Database())
    if (database->Attach_Entity(copy) != Error::No_errors)
    {
      copy->Delete();
      return nullptr;
    }
  return copy;
}

Error CurvedModel::ImprintAndTrimTo_Models(EntityList<CurvedModel> const* tools, bool f1, bool f2, bool f3, bool f4,
                                           bool f5, double tolerance, EntityList<CurvedModel>* kept,
                                           EntityList<CurvedModel>* second, EntityList<Geometry>* newGeometry,
                                           bool* changed)
{
  kept->Clear();
  if (second)
    second->Clear();
  newGeometry->Clear();
  *changed = false;
  if (!tools || tools->Size() == 0)
    return Error::Invalid_specification;
  // The work is done on copies: this model and the tools are given up only once it has
  // succeeded.
  ImprintCopies copies;
  if (!Make_ImprintCopies(this, *tools, f3, &copies))
    return Error::Insufficient_memory;
  // Either copy may be deleted on the way.
  EntityReference<CurvedModel> const firstTool(copies.tools[0]);
  EntityMapper* mapper = nullptr;
  TopologyCounts const before(copies.self);
  Error result = CurvedOperationsServices::Call_Model_Imprint_Models(copies.self, &copies.tools, tolerance, f3,
                                                                    &mapper, newGeometry);
  if (result != Error::No_errors)
    ErrorLogger::LogError(CharString::Sprintf(
      "CurvedModel::ImprintAndTrim:  The tools could not be imprinted on the model where they meet (%s): the model "
      "and the tools are kept as they were!\n",
      result.ToCharString().ConstData()));
  bool const nothing = result == Error::No_errors && Imprint_ChangedNothing(mapper, newGeometry);
  if (!nothing)
    *changed = true;
  EntityReferenceList<Geometry> geometry;
  geometry.Append_All(*newGeometry);
  if (!nothing && result == Error::No_errors && f1 && newGeometry->Size() == 0 && copies.made[0] &&
      TopologyCounts(copies.self) == before)
  {
    // The tools meet this model, but the imprint left it as it was: with no imprinted edge
    // to classify by, the trimming would keep every face on either side.
    ErrorLogger::LogError("CurvedModel::ImprintAndTrim:  The tools meet the model but imprint no edge on it (a "
                          "contact, or a cut too shallow for the tolerance): the model cannot be trimmed!\n");
    result = Error::Invalid_topology;
  }
  if (!nothing && result == Error::No_errors)
  {
    result = CurvedOperationsServices::Call_Model_ClassifyAndTrim(copies.self, firstTool.Get(), mapper, f1, f2, f3,
                                                                 f4, f5, kept, second);
    if (result != Error::No_errors)
      ErrorLogger::LogError(CharString::Sprintf(
        "CurvedModel::ImprintAndTrim:  The imprinted model could not be trimmed (%s): the model and the tools are "
        "kept as they were!\n",
        result.ToCharString().ConstData()));
  }
  delete mapper;
  if (nothing || result != Error::No_errors)
  {
    // This model and the tools are listed as they were; the copies go, and with them
    // the geometry the imprint made.
    copies.Delete_Left(kept, second);
    kept->Clear();
    kept->Append(this);
    if (second)
    {
      second->Clear();
      for (int i = 0; f3 && i < tools->Size(); i++)
        second->Append((*tools)[i]);
    }
    *newGeometry = geometry.Existing();
    return result;
  }
  *newGeometry = geometry.Existing();
  // Success: the operands are consumed, this model last (nothing of it is used after).
  for (int i = 0; f3 && i < tools->Size(); i++)
    if ((*tools)[i] && (*tools)[i] != this)
      (*tools)[i]->Delete();
  Delete();
  return Error::No_errors;
}

Error CurvedModel::ImprintAndTrim(EntityList<Entity> const* tools, bool f1, bool f2, bool f3, bool f4, bool f5,
                                  double tolerance, EntityList<CurvedModel>* kept, EntityList<CurvedModel>* second,
                                  EntityList<Geometry>* newGeometry, bool* changed)
{
  *changed = false;
  EntityList<CurvedModel> toolModels;
  EntityReferenceList<CurvedModel> temporaries;
  Error result;
  int const count = tools ? tools->Size() : 0;
  for (int i = 0; i < count && result == Error::No_errors; i++)
  {
    Entity* const tool = (*tools)[i];
    if (Surface* const surface = Surface::Downcast(tool))
    {
      CurvedModel* made = nullptr;
      // A full-surface loop for every surface but a plane.
      bool const fullLoop = Plane::Downcast(surface) == nullptr;
      result = Create_FromSurface(surface, fullLoop, &made, nullptr);
      if (made)
      {
        toolModels.Append(made);
        temporaries.Append(made);
      }
    }
    else if (CurvedModel* const model = CurvedModel::Downcast(tool))
      toolModels.Append(model);
    else
    {
      ErrorLogger::LogError(CharString::Sprintf("CurvedModel::ImprintAndTrim:  Invalid tool Entity (%s)\n",
                                                tool ? tool->Inquire_Description() : "NULL"));
      result = Error::Invalid_entity;
    }
  }
  if (result == Error::No_errors)
    result = ImprintAndTrimTo_Models(&toolModels, f1, f2, f3, f4, f5, tolerance, kept, second, newGeometry,
                                     changed);
  else
  {
    kept->Clear();
    if (second)
      second->Clear();
    newGeometry->Clear();
  }
  // Temporaries go, except those handed back in `second` (a tool imprinted with success
  // is gone already).
  for (int i = temporaries.Size() - 1; i >= 0; i--)
  {
    CurvedModel* const temporary = temporaries[i];
    if (!temporary)
      continue;
    bool handedBack = false;
    for (int k = 0; f3 && second && k < second->Size(); k++)
      handedBack = handedBack || (*second)[k] == temporary;
    if (!handedBack)
      temporary->Delete();
  }
  return result;
}

Error CurvedModel::ProjectImprintAndTrim(EntityList<Curve> const* curves, Projection const* projection, bool g1,
                                         bool g2, double tolerance, EntityList<CurvedModel>* results,
                                         EntityList<Geometry>* newGeometry, bool* changed)
{
  results->Clear();
  newGeometry->Clear();
  *changed = false;
  // The work is done on a copy: this model is given up only once it has succeeded.
  ImprintCopies copies;
  copies.self = Copy_InDatabase();
  if (!copies.self)
    return Error::Insufficient_memory;
  copies.made.Append(copies.self);
  EntityMapper* mapper = nullptr;
  Error result = CurvedOperationsServices::Call_Model_ProjectImprint_Curves(copies.self, curves, projection,
                                                                           tolerance, &mapper, newGeometry);
  bool const nothing = result == Error::No_errors && Imprint_ChangedNothing(mapper, newGeometry);
  EntityReferenceList<Geometry> geometry;
  geometry.Append_All(*newGeometry);
  if (!nothing && result == Error::No_errors && copies.made[0])
    result = CurvedOperationsServices::Call_Model_ProjectClassifyAndTrim(copies.self, mapper, projection, tolerance,
                                                                        g1, g2, results);
  else if (!nothing && result == Error::No_errors)
    result = Error::Invalid_topology;
  delete mapper;
  if (nothing || result != Error::No_errors)
  {
    // This model is listed as it was; the copy goes, and with it the geometry the imprint
    // made.
    copies.Delete_Left(results, nullptr);
    results->Clear();
    results->Append(this);
    *newGeometry = geometry.Existing();
    return result;
  }
  *newGeometry = geometry.Existing();
  *changed = true;
  Delete();
  return Error::No_errors;
}

Error CurvedModels_Op_Finish(EntityList<CurvedModel>& models)
{
  Error result;
  for (int i = models.Size() - 1; i >= 0; i--)
  {
    CurvedModel* const model = models[i];
    EntityList<CurvedModel> newModels;
    bool deleted = false;
    Error const error = model->Op_Finish(&newModels, &deleted);
    if (error != Error::No_errors)
      result = error;
    if (error != Error::No_errors || result != Error::No_errors)
    {
      // Only what the finish left alive: it deletes a failed model itself (and the models
      // it split off, apart from those it could not delete, which stay listed).
      if (!deleted)
      {
        model->Delete();
        deleted = true;
      }
      for (int k = 0; k < newModels.Size(); k++)
        if (newModels[k])
          newModels[k]->Delete();
      newModels.Clear();
    }
    if (deleted)
      models.RemoveUnordered(i);
    for (int k = 0; k < newModels.Size(); k++)
      models.Append(newModels[k]);
  }
  return result;
}

} // namespace RQ
