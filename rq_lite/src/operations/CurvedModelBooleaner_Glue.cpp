// CurvedModelBooleaner_Glue: the Boolean's gluing of the paired imprinted edges (see
// CurvedModelBooleanerGlue.h).
#include "CurvedModelBooleanerGlue.h"

#include "rq/base/CharString.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curves/Curve.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReferenceList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MappedEntity.h"
#include "rq/topology/Vertex.h"

using RQ::CharString;
using RQ::CurvedEdge;
using RQ::Entity;
using RQ::EntityList;
using RQ::EntityMapper;
using RQ::ErrorLogger;
using RQ::Error;
using RQ::Interval;
using RQ::Vector3D;
using RQ::Vertex;

namespace
{

// The edge's direction of travel at the middle of its curve interval: the curve's first
// derivative there, reversed when the edge runs against its curve.
Error Compute_MidTangent(CurvedEdge const* edge, Vector3D* tangent)
{
  unsigned char sense = 0;
  RQ::Curve const* const curve = edge->Inquire_Curve(&sense);
  if (!curve)
    return Error::Missing_geometry;
  Interval limits;
  Error const limited = edge->Inquire_CurveLimits(limits);
  if (limited != Error::No_errors)
    return limited;
  Vector3D point;
  Error const evaluated = curve->Evaluate_Derivative((limits.Min() + limits.Max()) * 0.5, point, *tangent);
  if (evaluated != Error::No_errors)
    return evaluated;
  if (sense == 1)
    *tangent *= -1.0;
  return Error::No_errors;
}

// `keep` absorbs `other` unless they are one vertex already.
Error Glue_Vertex(Vertex* keep, Vertex* other)
{
  return keep == other ? Error::No_errors : keep->Op_Glue(other);
}

// The partner of a source edge as a curved edge; null, with the messages logged, when it
// is missing or of another class.
CurvedEdge* Inquire_PartnerEdge(EntityMapper const* mapper, CurvedEdge const* edge)
{
  Entity* const partner = RQ::UIDMapper::UID_Entity(mapper->Map_UID(RQ::UIDMapper::Entity_UID(edge)));
  CurvedEdge* const partnerEdge = CurvedEdge::Downcast(partner);
  if (partnerEdge)
    return partnerEdge;
  if (partner)
    RQ::Log_UnexpectedMapped(partner, CurvedEdge::Static_ClassID(), false);
  ErrorLogger::LogError(CharString::Sprintf(
    "INTERNAL ERROR:  Model_Glue_Edges:  Cannot find curved Topology paired with CurvedEdge %p!\n",
    static_cast<void const*>(edge)));
  return nullptr;
}

// Glues `other` onto `edge`: its vertices first, then the edge with the relative sense.
Error Glue_EdgePair(CurvedEdge* edge, CurvedEdge* other)
{
  Vector3D tangent, otherTangent;
  Error status = Compute_MidTangent(edge, &tangent);
  if (status == Error::No_errors)
    status = Compute_MidTangent(other, &otherTangent);
  if (status != Error::No_errors)
    return status;
  bool const same = tangent.DotProduct(otherTangent) > 0.0;
  status = Glue_Vertex(edge->Inquire_StartVertex(), same ? other->Inquire_StartVertex() : other->Inquire_EndVertex());
  if (status != Error::No_errors)
    return status;
  // The first glue may have moved the other edge's ends: read them again.
  status = Glue_Vertex(edge->Inquire_EndVertex(), same ? other->Inquire_EndVertex() : other->Inquire_StartVertex());
  if (status != Error::No_errors)
    return status;
  return edge->Op_Glue(other, same ? 0 : 1, false, nullptr);
}

} // namespace

Error CurvedModelBooleanerGlue::Model_Glue_Edges(EntityMapper const* mapper)
{
  EntityList<CurvedEdge> sources;
  if (mapper)
    mapper->Inquire_Entities(true, &sources);
  RQ::EntityReferenceList<CurvedEdge> watched;
  watched.Append_All(sources);
  for (int i = 0; i < watched.Size(); i++)
  {
    CurvedEdge* const edge = watched[i];
    if (!edge)
      continue;
    CurvedEdge* const other = Inquire_PartnerEdge(mapper, edge);
    if (!other)
      return Error::Invalid_topology;
    Error const glued = Glue_EdgePair(edge, other);
    if (glued != Error::No_errors)
      return glued;
  }
  return Error::No_errors;
}
