// CurvedFace: creation, binding of the face to its surface, the geometry inquiries, loop
// classification, orientation and transform, the entry points into the operations
// layer's face tools, the integrity check, the record and the copy.
#include "rq/curved/CurvedFace.h"

#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFaceIsectPoint.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntitySet.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Loop.h"

namespace RQ
{

// Ties a trimmed face to its surface: surface_ holds the link and sense_ the direction in which
// the face uses it, and the base class Face holds the loops. Creation binds the surface first and
// then builds the loop, because the loop's coedges carry curves on that surface. Inquiries ask the
// first loop before the surface, since the loops bound the part of the surface that the face
// covers. Intersection, imprinting, mass properties and point classification are passed on to
// CurvedOperationsServices after the outputs have been prepared or checked.
RQ_DEFINE_CLASSID(CurvedFace, Face)

namespace
{

// The determinant of the matrix's 3 x 3 linear part (stored by columns, row r and
// column c at m[4c + r]).
double Linear_Determinant(TransformMatrix const& m)
{
  // Expanded along the first row, m[0], m[4], m[8]. The translation entries take no part, so
  // moving a face cannot change the sign. Mirroring in z (m[0] = m[5] = 1, m[10] = -1, the rest of
  // the linear part 0) gives 1 * (1 * -1 - 0) = -1.
  return m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
         m[8] * (m[1] * m[6] - m[5] * m[2]);
}

// Appends each non-null entity once, at its first occurrence.
template<class T>
void Append_Once(T* entity, EntitySet<T>& seen, EntityList<T>* list)
{
  // The set decides whether an entity is new and the list keeps the order, so the result follows
  // the order of the walk and not that of the set.
  if (entity && seen.Insert(entity))
    list->Append(entity);
}

// What the face's check knows of one loop before classifying the others' starts: its box
// in (u,v) (the boxes of its surface curves, grown by the surface's parameter tolerance)
// and where it starts. An outer or singular loop, or one whose box is unknown, is one
// that every start is classified against; an inner loop whose box does not hold a point
// leaves the point outside itself, so the point's classification needs it not.
struct LoopPlace
{
  CurvedLoop const* loop = nullptr;
  IntervalVector2D box;
  Vector2D start;
  bool startKnown = false;
  // Starts out true, so that an early return from Compute_LoopPlace leaves the loop in every
  // classification. Only a complete box of an inner loop may turn it off.
  bool always = true;
};

// Fills the place step by step and returns early with what is known so far. A singular loop has
// neither start nor box; an outer loop may have a start but keeps always set.
LoopPlace Compute_LoopPlace(CurvedLoop const* loop, Surface const* surface, double tolerance)
{
  LoopPlace place;
  place.loop = loop;
  CurvedCoedge const* const first = loop->Inquire_FirstCoedge();
  if (loop->Inquire_Singular() || !first)
    return place;
  // The start is taken before the loop's type is looked at, because an outer loop's start is
  // classified too, even though its box is not needed.
  place.startKnown = first->Compute_StartSurfaceParameter(place.start, nullptr) == Error::No_errors;
  Loop::TopolType type = Loop::TopolType_Inner;
  // A failed type inquiry counts as not inner, which costs only an extra loop in the
  // classification and never drops one that matters.
  if (loop->Inquire_TopologicalType(&type) != Error::No_errors || type != Loop::TopolType_Inner)
    return place;
  bool empty = true;
  CurvedCoedge const* coedge = first;
  do
  {
    unsigned char sense = 0;
    SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&sense);
    IntervalVector2D box;
    // One coedge without a usable box makes the whole box unusable: the union so far would be too
    // small and could wrongly exclude a point. The return leaves always set, so the partial box is
    // not consulted.
    if (!curve || curve->Inquire_PSpaceExtentBox(surface, box) != Error::No_errors)
      return place;
    // The first box is assigned rather than united, so that the default value of place.box cannot
    // widen the result.
    if (empty)
      place.box = box;
    else
      place.box.Unite(box);
    empty = false;
    coedge = coedge->Inquire_NextInLoop();
  } while (coedge && coedge != first);
  // Growing the box keeps a start that lies on its border, or outside it by no more than the
  // tolerance, among the points to classify. With a tolerance of 0.01, a box from 0.2 to 0.4 in u
  // takes starts from 0.19 to 0.41.
  place.box.Grow(tolerance);
  place.always = false;
  return place;
}

// The places of the face's loops, or none when the classification may shift a start by
// a period (a periodic surface) or a loop is no curved loop.
std::vector<LoopPlace> Compute_LoopPlaces(EntityList<Loop> const& loops, Surface const* surface)
{
  std::vector<LoopPlace> places;
  // Boxes are compared in plain (u,v), where the same place on a periodic surface can appear one
  // period away. An empty result makes Check_Integrity fall back to the full check of each loop.
  if (surface->Inquire_Periodic(0, nullptr) || surface->Inquire_Periodic(1, nullptr))
    return places;
  double const tolerance = surface->Compute_ParameterSpaceSamePointTol();
  for (Loop const* loop : loops)
  {
    CurvedLoop const* const curved = CurvedLoop::Downcast(loop);
    // One loop of another kind discards the places already collected, as the indices must match
    // those of the face's loop list.
    if (!curved)
      return {};
    places.push_back(Compute_LoopPlace(curved, surface, tolerance));
  }
  return places;
}

// The loops other than `index` that the start of loop `index` is classified against.
EntityList<CurvedLoop> Loops_AroundStart(std::vector<LoopPlace> const& places, std::size_t index)
{
  // Take an outer loop 0 and two holes: loop 1 starts at (0.2, 0.2) and loop 2 has a box from 0.6
  // to 0.8 in u and v. For index 1 the result is loop 0 alone, since it is always taken and the
  // box of loop 2 does not hold the start.
  EntityList<CurvedLoop> around;
  Vector2D const& start = places[index].start;
  for (std::size_t j = 0; j < places.size(); j++)
    if (j != index && (places[j].always || places[j].box.ContainsPoint(start)))
      around.Append(const_cast<CurvedLoop*>(places[j].loop));
  return around;
}

} // namespace

// The link is constructed with its owner, so it knows from the start which face refers to the
// surface.
CurvedFace::CurvedFace() : surface_(this) {}

CurvedFace::~CurvedFace()
{
  // The link is cleared here, while the members and the base part of the face still exist.
  surface_ = nullptr;
}

// ---- creation and binding ----------------------------------------------------------------

Error CurvedFace::Op_Create(CurvedSheet* sheet, Surface* surface, unsigned char sense, EntityList<CurvedEdge>* edges,
                            Array<unsigned char> const* edgeSenses, EntityList<CurvedCoedge>* coedges,
                            EntityList<SurfaceCurve>* surfaceCurves, Array<Interval> const* intervals,
                            Array<unsigned char> const* surfaceCurveSenses, CurvedFace** out,
                            EntityList<CurvedCoedge>* outCoedges)
{
  // The outputs are reset before anything can fail, so the caller does not read coedges left from
  // an earlier call.
  if (outCoedges)
    outCoedges->Clear();
  CurvedFace* const made = new CurvedFace();
  *out = made;
  made->Face::Op_Create(sheet);
  // A new face carries nothing that could object to the change.
  made->Attach_Surface(surface, sense);
  // Without edges the face is complete as it stands: it has a surface but no loop, and the limit
  // and box inquiries then answer from the surface.
  if (!edges)
    return Error::No_errors;
  CurvedLoop* loop = nullptr;
  Error const error = CurvedLoop::Op_Create(made, true, edges, edgeSenses, coedges, surfaceCurves, intervals,
                                            surfaceCurveSenses, &loop, outCoedges);
  if (error == Error::No_errors)
    return error;
  // A loop that cannot be made takes the new face with it. Both outputs are then cleared, because
  // they would otherwise refer to a face that is no longer there.
  made->Op_Kill();
  *out = nullptr;
  if (outCoedges)
    outCoedges->Clear();
  return error;
}

// Binds the face to the surface and then announces the change. The error comes from the broadcast,
// after both members are set, so a returned error does not mean that the old binding is still in
// place.
Error CurvedFace::Attach_Surface(Surface* surface, unsigned char sense)
{
  // Assigning only a different surface leaves the link alone when nothing but the sense changes.
  if (surface != surface_.Get())
    surface_ = surface;
  sense_ = sense;
  return ChangeEvent(this).Broadcast();
}

Error CurvedFace::Detach_Surface()
{
  if (surface_.Get())
    surface_ = nullptr;
  sense_ = 0;
  return ChangeEvent(this).Broadcast();
}

// Unlike Detach_Surface, this drops the link alone: the sense keeps its value and no change event
// is sent.
Error CurvedFace::Op_Detach_Geometry()
{
  if (surface_.Get())
    surface_ = nullptr;
  return Error::No_errors;
}

Surface* CurvedFace::Inquire_Surface(unsigned char* sense) const
{
  if (sense)
    *sense = sense_;
  return surface_.Get();
}

// Finds the faces by searching the entities that refer to the surface. A null surface has no
// faces, which is answered with an empty list and no error.
Error CurvedFace::Surface_Inquire_Faces(Surface const* surface, EntityList<CurvedFace>* faces)
{
  faces->Clear();
  if (!surface)
    return Error::No_errors;
  EntityList<Entity> found;
  EntitySupportScanner::Entity_Inquire_ReferencingEntities(surface, EntitySupportScanner::Relation_Child,
                                                           CurvedFace::Static_ClassID(), found);
  for (int i = 0; i < found.Size(); i++)
    if (CurvedFace* const face = CurvedFace::Downcast(found[i]))
      faces->Append(face);
  return Error::No_errors;
}

// ---- geometry --------------------------------------------------------------------------------

Error CurvedFace::Compute_SurfaceLimits(IntervalVector2D& box) const
{
  // The first loop speaks for the face when it is a curved one. Otherwise the surface's own limits
  // are used, and a face with neither is reported as missing geometry.
  if (CurvedLoop const* const loop = CurvedLoop::Downcast(Inquire_FirstLoop()))
    return loop->Compute_SurfaceLimits(box);
  if (Surface const* const surface = surface_.Get())
    return surface->Inquire_Limits(box);
  return Error::Missing_geometry;
}

EntityExtentBox CurvedFace::Compute_ExtentBox(CurvedFace const* face)
{
  // Box and error travel together in one value, which Inquire_ExtentBox takes apart again.
  EntityExtentBox result;
  if (Loop const* const loop = face->Inquire_FirstLoop())
    result.error = loop->Inquire_ExtentBox(result.box);
  else if (Surface const* const surface = face->surface_.Get())
    result.error = surface->Inquire_ExtentBox(result.box);
  else
    result.error = Error::Missing_geometry;
  return result;
}

Error CurvedFace::Inquire_ExtentBox(IntervalVector3D& box) const
{
  EntityExtentBox const computed = Compute_ExtentBox(this);
  // The box is written even when the computation failed, so the caller has to look at the error
  // before using it.
  box = computed.box;
  return computed.error;
}

void CurvedFace::Inquire_SurfaceCurves(EntityList<SurfaceCurve>* curves) const
{
  curves->Clear();
  EntityList<Coedge> coedges;
  Inquire_Coedges(&coedges, nullptr);
  // A closed surface may carry the same curve on two coedges of the face, and one curve may serve
  // several edges. The set keeps such a curve from being listed twice.
  EntitySet<SurfaceCurve> seen;
  for (int i = 0; i < coedges.Size(); i++)
    if (CurvedCoedge const* const coedge = CurvedCoedge::Downcast(coedges[i]))
      Append_Once(coedge->Inquire_SurfaceCurve(nullptr), seen, curves);
}

void CurvedFace::Inquire_Curves(EntityList<Curve>* curves) const
{
  curves->Clear();
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  EntitySet<Curve> seen;
  for (int i = 0; i < edges.Size(); i++)
    if (CurvedEdge const* const edge = CurvedEdge::Downcast(edges[i]))
      Append_Once(edge->Inquire_Curve(nullptr), seen, curves);
}

Error CurvedFace::Compute_MassProperties(double density, int whatToCompute, double tolerance, bool relativeTolerance,
                                         MassProperties* out) const
{
  *out = MassProperties();
  return CurvedOperationsServices::Call_Face_ProcessFace(this, density, whatToCompute, true, nullptr, 0, tolerance,
                                                         relativeTolerance, out);
}

Error CurvedFace::Compute_Area(double tolerance, bool relativeTolerance, double* area) const
{
  *area = 0.0;
  // The area is one field of the mass properties, so only that field is requested. Its value is
  // copied out even on failure and is meaningful only together with No_errors.
  MassProperties properties;
  Error const error = Compute_MassProperties(1.0, MassProperties::Area, tolerance, relativeTolerance, &properties);
  *area = properties.area;
  return error;
}

// ---- classification ------------------------------------------------------------------------

Error CurvedFace::Classify_SurfaceParameter(Vector2D const& uv, EntityList<CurvedLoop> const* loops,
                                            SetClassification* result, Vector2D* shift) const
{
  return CurvedOperationsServices::Call_Face_Classify_SurfaceParameter(this, uv, loops, result, shift);
}

// Classifies a whole loop by one point, the start of its first coedge. That is enough as long as
// the loops do not cross, because a loop then lies entirely on one side of each other loop.
Error CurvedFace::Classify_Loop_Parametrically(CurvedLoop const* loop, EntityList<CurvedLoop> const* loops,
                                               SetClassification* result, Vector2D* shift) const
{
  *result = SetClassification_Out;
  if (shift)
    *shift = Vector2D(0.0, 0.0);
  CurvedCoedge const* const first = loop ? loop->Inquire_FirstCoedge() : nullptr;
  // A null loop and a loop without coedges are answered like a singular one, since none of them
  // offers a coedge to take a point from. The result then stays Out and the shift zero.
  if (!loop || loop->Inquire_Singular() || !first)
  {
    ErrorLogger::LogError("CurvedFace::Classify_Loop_Parametrically:  Cannot classify singular Loops!\n");
    return Error::Singular_loop;
  }
  Vector2D start;
  Error const error = first->Compute_StartSurfaceParameter(start, nullptr);
  if (error != Error::No_errors)
  {
    ErrorLogger::LogError("CurvedFace::Classify_Loop_Parametrically:  Cannot compute point for Loop classification!\n");
    return error;
  }
  return Classify_SurfaceParameter(start, loops, result, shift);
}

Error CurvedFace::Classify_Loop(Loop const* loop, EntityList<Loop> const* loops, SetClassification* result) const
{
  // A null list stays null here and is handed on as such, so it remains distinct from an empty
  // list.
  EntityList<CurvedLoop> const* const curved = loops ? &loops->Downcast_Const<CurvedLoop>() : nullptr;
  return Classify_Loop_Parametrically(CurvedLoop::Downcast(loop), curved, result, nullptr);
}

// ---- orientation and transform -------------------------------------------------------------

Error CurvedFace::Op_Reverse_Orientation()
{
  // The base class reverses the topology first, and the sense follows only if that worked.
  // Otherwise the loops and the surface sense would disagree about which side is which.
  Error const error = Face::Op_Reverse_Orientation();
  if (error == Error::No_errors)
    sense_ = sense_ == 0 ? 1 : 0;
  return error;
}

Error CurvedFace::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  // The surface moves as a support entity of its own; a mirror turns the face over.
  if (Linear_Determinant(matrix) > 0.0)
    return Error::No_errors;
  return Op_Reverse_Orientation();
}

// ---- the operations layer's face tools -----------------------------------------------------

Error CurvedFace::Imprint_SurfaceCurve(SurfaceCurve* curve, Interval const* interval, EntityList<CurvedEdge>* newEdges,
                                       EntityList<CurvedFace>* newFaces)
{
  return CurvedOperationsServices::Call_Face_Imprint_SurfaceCurve(this, curve, interval, newEdges, newFaces);
}

Error CurvedFace::Faces_Imprint_Faces(EntityList<CurvedFace>* faces, EntityList<CurvedFace>* toolFaces,
                                      double tolerance, bool mutual, EntityMapper** mapper,
                                      EntityList<Geometry>* newGeometry)
{
  // The lists are passed on as references, so null has to be caught here. The outputs that were
  // given are reset before the refusal, while mapper may be null and is passed through unchanged.
  if (!faces || !toolFaces || !newGeometry)
  {
    if (mapper)
      *mapper = nullptr;
    if (newGeometry)
      newGeometry->Clear();
    return Error::Invalid_specification;
  }
  return CurvedOperationsServices::Call_Faces_Imprint_Faces(*faces, *toolFaces, tolerance, mutual, mapper,
                                                            *newGeometry);
}

Error CurvedFace::Faces_ProjectImprint_Curves(EntityList<CurvedFace>* faces, EntityList<Curve> const* curves,
                                              Projection const* projection, double tolerance, bool finish,
                                              EntityMapper** mapper, EntityList<Geometry>* newGeometry)
{
  // The projection is not part of this test and reaches the operation as given, null included.
  if (!faces || !curves || !newGeometry)
  {
    if (mapper)
      *mapper = nullptr;
    if (newGeometry)
      newGeometry->Clear();
    return Error::Invalid_specification;
  }
  return CurvedOperationsServices::Call_Faces_ProjectImprint_Curves(*faces, *curves, projection, tolerance, finish,
                                                                    mapper, *newGeometry);
}

Error CurvedFace::Intersect_Curve(Curve const* curve, Interval const* interval, Array<IsectProjPoint>* points) const
{
  if (!points)
    return Error::Invalid_specification;
  return CurvedOperationsServices::Call_Face_Intersect_Curve(this, curve, interval, *points);
}

Error CurvedFace::Intersect_SurfaceCurve(SurfaceCurve const* curve, Interval const* interval,
                                         Array<CurvedFaceIsectPoint>* points) const
{
  if (!points)
    return Error::Invalid_specification;
  return CurvedOperationsServices::Call_Face_Intersect_SurfaceCurve(this, curve, interval, *points);
}

Error CurvedFace::Intersect_Surface(Surface const* surface, IntervalVector2D const* box, double tolerance,
                                    EntityList<IntersectionCurve>* curves) const
{
  if (!curves)
    return Error::Invalid_specification;
  return CurvedOperationsServices::Call_Face_Intersect_Surface(this, surface, box, tolerance, *curves);
}

Error CurvedFace::Intersect_Face(CurvedFace const* other, double tolerance, EntityList<IntersectionCurve>* curves) const
{
  if (!curves)
    return Error::Invalid_specification;
  return CurvedOperationsServices::Call_Face_Intersect_Face(this, other, tolerance, *curves);
}

Error CurvedFace::IntersectAndTrim_SurfaceCurves(EntityList<SurfaceCurve>* curves,
                                                 EntityList<SurfaceCurve>* pieces) const
{
  // Only the output list is cleared on refusal. The input curves stay as the caller passed them.
  if (!curves || !pieces)
  {
    if (pieces)
      pieces->Clear();
    return Error::Invalid_specification;
  }
  return CurvedOperationsServices::Call_Face_IntersectAndTrim_SurfaceCurves(this, *curves, *pieces);
}

// ---- integrity ------------------------------------------------------------------------------

Error CurvedFace::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  // The topology is checked first, and an error there ends the check before the geometry or the
  // loops are looked at.
  Error error = Internal_Check_Integrity(Inquire_Sheet());
  if (error != Error::No_errors)
    return error;
  Surface const* const surface = surface_.Get();
  if (!surface)
  {
    ErrorLogger::LogError("CurvedFace does not have support Surface!!\n");
    return Error::Missing_geometry;
  }
  error = surface->Check_Integrity(0, nullptr);
  // A surface that is not C1 is only worth a warning: the loops are still checked and this error
  // is not returned. Other surface errors end the check.
  if (error == Error::Surface_not_c1)
    ErrorLogger::LogWarning("CurvedFace has support Surface with C1 discontinuties!!\n");
  else if (error != Error::No_errors)
    return error;
  Error result;
  EntityList<Loop> loops;
  Inquire_Loops(&loops, nullptr);
  // Each loop's start is classified against the loops whose boxes hold it only, so that a
  // face of many holes is checked in time linear in its loops (but for the box tests).
  std::vector<LoopPlace> const places = Compute_LoopPlaces(loops, surface);
  for (int i = 0; i < loops.Size(); i++)
  {
    std::size_t const at = static_cast<std::size_t>(i);
    Error checked;
    // The short check needs a place for this loop and a known start. Singular loops, periodic
    // surfaces and starts that could not be computed go through the loop's ordinary check instead.
    if (at < places.size() && places[at].startKnown)
    {
      EntityList<CurvedLoop> const around = Loops_AroundStart(places, at);
      checked = places[at].loop->Check_IntegrityAmong(&around);
    }
    else
      checked = loops[i]->Check_Integrity(0, nullptr);
    // A failing loop does not stop the others from being checked and logged. With several failures
    // the last one is returned.
    if (checked != Error::No_errors)
      result = checked;
  }
  return result;
}

// ---- copy, support, record ------------------------------------------------------------------

char const* CurvedFace::Inquire_Description() const
{
  return "Curved Face";
}

bool CurvedFace::Is_CurvedTopology() const
{
  return true;
}

TopologyFactory const* CurvedFace::Inquire_Factory() const
{
  return CurvedTopologyFactory::Instance();
}

CurvedFace* CurvedFace::Copy(bool share) const
{
  return static_cast<CurvedFace*>(Entity::Copy(share));
}

// Copies the links as they are, so the new face still points to the same sheet, neighbours and
// loops as the original. Those pointers have to be remapped before the copy can stand on its own.
CurvedFace* CurvedFace::Internal_Copy() const
{
  CurvedFace* const copy = new CurvedFace();
  copy->fst_p_ = fst_p_;
  copy->fst_prev_p_ = fst_prev_p_;
  copy->fst_next_p_ = fst_next_p_;
  copy->fl_p_ = fl_p_;
  copy->f_no_outer_loop_ = f_no_outer_loop_;
  copy->sense_ = sense_;
  copy->surface_ = surface_.Get();
  return copy;
}

Error CurvedFace::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error const error = Face::Scan_SupportEntities(scanner);
  if (error != Error::No_errors)
    return error;
  // The surface is reported after the base class's entities, and not at all if that scan failed.
  return scanner->Scan_Parent(surface_.Get(), false, false);
}

Error CurvedFace::Map_EntityReferences(UIDMapper const* mapper)
{
  Error const error = Face::Map_EntityReferences(mapper);
  if (error != Error::No_errors)
    return error;
  // The address of the link is passed, so the mapper can replace the reference in place.
  mapper->Map_ParentReference(&surface_);
  return Error::No_errors;
}

// The record is the header, the Face part, the UID of the surface and one byte of sense, in that
// order. Read_Native reads the parts after the header in the same order, so a change here needs
// the same change there.
Error CurvedFace::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "CurvedFace");
  if (error == Error::No_errors)
    error = Face::Write_Native(writer);
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(surface_.Get());
  if (error == Error::No_errors)
    error = writer->WriteUInt8(sense_);
  return error;
}

Error CurvedFace::Read_Native(NativeFileReader const* reader, Entity** face)
{
  *face = nullptr;
  CurvedFace* const made = new CurvedFace();
  Error error = Face::Read_Native(reader, made);
  // Only a UID has been read at this point, so the link becomes usable as a surface once
  // Map_EntityReferences has run.
  if (error == Error::No_errors)
    error = reader->ReadEntityUID(&made->surface_);
  if (error == Error::No_errors)
    error = reader->ReadUInt8(&made->sense_);
  if (error != Error::No_errors)
  {
    // A half-read face is deleted here and the output stays null, so the caller has nothing to
    // dispose of.
    made->Delete();
    return error;
  }
  *face = made;
  return error;
}

} // namespace RQ
