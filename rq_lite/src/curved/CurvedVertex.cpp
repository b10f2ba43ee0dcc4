// CurvedVertex: creation, the point and its average over the edges' curve ends, box,
// transform, glue, record and copy of a curved vertex.
#include "rq/curved/CurvedVertex.h"

#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/Edge.h"

namespace RQ
{

RQ_DEFINE_CLASSID(CurvedVertex, Vertex)

namespace
{

// The position of an edge's curve at its end at the vertex (`atEnd` from the vertex's
// oriented edges: 0 start, 1 end): the low end of the limits when `atEnd` equals the
// edge's sense, else the high end. False when the edge binds no curve; a failure of the
// limits or the evaluation goes to `failure`.
bool Edge_CurveEnd(Edge const* edge, unsigned char atEnd, Vector3D* end, Error* failure)
{
  CurvedEdge const* const curved = CurvedEdge::Downcast(edge);
  unsigned char sense = 0;
  Curve const* const curve = curved ? curved->Inquire_Curve(&sense) : nullptr;
  if (!curve)
    return false;
  Interval limits;
  *failure = curved->Inquire_CurveLimits(limits);
  if (*failure == Error::No_errors)
    *failure = curve->Evaluate(atEnd == sense ? limits.Min() : limits.Max(), *end);
  return true;
}

} // namespace

Error CurvedVertex::Op_Create(CurvedModel* model, Vector3D const& point, CurvedVertex** vertex)
{
  CurvedVertex* const made = new CurvedVertex();
  *vertex = made;
  Error const error = made->Vertex::Op_Create(model);
  made->point = point;
  if (error != Error::No_errors)
  {
    made->Op_Kill();
    *vertex = nullptr;
  }
  return error;
}

Error CurvedVertex::Read_Native(NativeFileReader const* reader, Entity** vertex)
{
  *vertex = nullptr;
  CurvedVertex* const made = new CurvedVertex();
  Error error = Vertex::Read_Native(reader, made);
  if (error == Error::No_errors)
    error = reader->ReadVector3(made->point);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *vertex = made;
  return error;
}

char const* CurvedVertex::Inquire_Description() const
{
  return "Curved Vertex";
}

bool CurvedVertex::Is_CurvedTopology() const
{
  return true;
}

TopologyFactory const* CurvedVertex::Inquire_Factory() const
{
  return CurvedTopologyFactory::Instance();
}

Entity* CurvedVertex::Copy(bool share) const
{
  return Entity::Copy(share);
}

Error CurvedVertex::Assign_Point(Vector3D const& p)
{
  point = p;
  return ChangeEvent(this).Broadcast();
}

Error CurvedVertex::Compute_Point(Vector3D& p) const
{
  p = Vector3D(0.0, 0.0, 0.0);
  EntityList<Edge> edges;
  Array<unsigned char> ends;
  Inquire_OrientedEdges(&edges, &ends, nullptr);
  if (edges.Size() == 0)
    return Error::Invalid_entity;
  Error result;
  Vector3D sum(0.0, 0.0, 0.0);
  int count = 0;
  for (int i = 0; i < edges.Size(); i++)
  {
    Vector3D end;
    Error failure;
    if (!Edge_CurveEnd(edges[i], ends[i], &end, &failure))
    {
      ErrorLogger::LogWarning("CurvedVertex::Compute_Point:  Missing CurvedEdge Curve\n");
      result = Error::Missing_geometry;
      continue;
    }
    if (failure != Error::No_errors)
    {
      result = failure;
      continue;
    }
    sum += end;
    count++;
  }
  if (count > 0)
  {
    p = sum;
    p /= static_cast<double>(count);
  }
  return result;
}

Error CurvedVertex::Inquire_Tolerance(double*) const
{
  // The curved-topology tolerancer plugs in here.
  return Error::Not_implemented;
}

Error CurvedVertex::Inquire_ExtentBox(IntervalVector3D& box) const
{
  box = IntervalVector3D(point);
  return Error::No_errors;
}

Error CurvedVertex::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  // The tolerance check (the vertex tolerance against the range its edges and nearby
  // vertices allow) plugs in here with the curved-topology tolerancer.
  return Error::Not_implemented;
}

Error CurvedVertex::Op_Glue(Vertex* other)
{
  Error const error = Vertex::Op_Glue(other);
  if (error != Error::No_errors)
    return error;
  return ChangeEvent(this).Broadcast();
}

Error CurvedVertex::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  matrix.Transform_Point3D(point);
  return Error::No_errors;
}

Error CurvedVertex::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "CurvedVertex");
  if (error == Error::No_errors)
    error = Vertex::Write_Native(writer);
  if (error == Error::No_errors)
    error = writer->WriteVector3(point);
  return error;
}

Entity* CurvedVertex::Internal_Copy() const
{
  CurvedVertex* const copy = new CurvedVertex();
  copy->ve_p_ = ve_p_;
  copy->vl_p_ = vl_p_;
  copy->v_owner_classid_ = v_owner_classid_;
  copy->point = point;
  return copy;
}

} // namespace RQ
