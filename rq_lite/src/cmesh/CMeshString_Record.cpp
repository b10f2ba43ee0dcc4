// The compressed string as an entity: its integrity check, its reaction to a reflecting
// transform, its support scan, the reference mapping after reading and its file record.
#include "rq/cmesh/CMeshString.h"

#include <cstdint>
#include <utility>

#include "rq/base/CharString.h"
#include "rq/base/TransformMatrix.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Model.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/StringStatistics.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

namespace
{

int NodeCount(CMeshEdge const& edge)
{
  int const n = CMeshElement::Type_Inquire_NumVertices(edge.type_);
  return n < 0 ? 0 : (n > CMeshEdge::maxVertices ? CMeshEdge::maxVertices : n);
}

bool IsEdgeType(CMeshElement::Type type)
{
  return type == CMeshElement::Edge2 || type == CMeshElement::Edge3 || type == CMeshElement::Edge4;
}

// The record run the other way: the ends exchanged, and the Edge4 interior nodes too.
void Reverse(CMeshEdge& edge)
{
  switch (edge.type_)
  {
  case CMeshElement::Edge4:
    std::swap(edge.vertices_[2], edge.vertices_[3]);
    std::swap(edge.vertices_[0], edge.vertices_[1]);
    break;
  case CMeshElement::Edge2:
  case CMeshElement::Edge3:
    std::swap(edge.vertices_[0], edge.vertices_[1]);
    break;
  default:
    ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  CMeshEdge::Reverse:  %s not supported!\n",
                                              CMeshElement::Type_Inquire_Description(edge.type_)));
    break;
  }
}

// The owner test of one node: Sheet, Region and Model owners are refused with 3103;
// String and Vertex pass; another class is reported by the owner-class query and passes.
Error Check_NodeOwner(MeshVertex const* vertex, ClassID const& owner)
{
  if (owner == Sheet::Static_ClassID() || owner == Region::Static_ClassID() || owner == Model::Static_ClassID())
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "CMeshString::Check_Integrity:  Invalid MeshVertex owning Topology ClassID (%s)\n      - Vertex Point   = %s\n",
      owner.Inquire_Description(), vertex->Inquire_Point().ToCharString(CharString::Format_Default, 0).ConstData()));
    return Error::Invalid_owningtopology;
  }
  if (owner != String::Static_ClassID() && owner != Vertex::Static_ClassID())
    TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension(owner);
  return Error::No_errors;
}

} // namespace

Error CMeshString::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors != nullptr)
    errors->Clear();
  Error result;
  int const degree = Inquire_Degree();
  Model const* const model = meshString_ != nullptr ? meshString_->Inquire_Model() : nullptr;
  for (int k = 0; k < edges_.Size(); ++k)
  {
    CMeshEdge const& record = edges_[k];
    int const n = NodeCount(record);
    CMeshElement::NonLinearType expected[CMeshElement::maxNumVertices] = {};
    if (n > 0)
      CMeshElement::Type_Inquire_NonLinearVertices(record.type_, expected);
    for (int j = 0; j < n; ++j)
    {
      MeshVertex const* const vertex = record.vertices_[j];
      if (vertex == nullptr)
      {
        ErrorLogger::LogError("CMeshString::Check_Integrity:  MeshVertex is NULL!\n");
        result = Error::Invalid_specification;
        continue;
      }
      int const found = vertex->Inquire_NonLinearType();
      if (found != expected[j])
      {
        ErrorLogger::LogError(
          CharString::Sprintf("CMeshString::Check_Integrity:  Invalid MeshVertex non-linear type (%d) - should be %d\n",
                              found, int(expected[j])));
        result = Error::Invalid_nonlineartype;
        continue;
      }
      if (meshString_ == nullptr || vertex->Inquire_Model() == model)
      {
        Error const owner = Check_NodeOwner(vertex, vertex->Low_Inquire_OwningTopologyClassID());
        if (owner != Error::No_errors)
          result = owner;
        continue;
      }
      ErrorLogger::LogError(CharString::Sprintf(
        "CMeshString::Check_Integrity:  MeshVertex owned by different MeshModel (%p) than that of CMeshString (%p)!\n",
        static_cast<void const*>(vertex->Inquire_Model()), static_cast<void const*>(model)));
      result = Error::Invalid_specification;
    }
    int const own = record.type_ == CMeshElement::NoType ? 0 : CMeshElement::Type_Inquire_Degree(record.type_);
    if (own != degree)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "CMeshString::Check_Integrity:  CMeshEdge #%d has different degree (%d) than that of CMeshString %p (%d)!\n", k,
        own, static_cast<void const*>(this), degree));
      result = Error::Invalid_nonlineardegree;
    }
    if (k + 1 < edges_.Size() && edges_[k + 1].vertices_[0] != record.vertices_[1])
    {
      ErrorLogger::LogError("CMeshString::Check_Integrity:  Sequential CMeshEdges must have common Vertices!\n");
      result = Error::Invalid_topology;
    }
  }
  if (meshString_ == nullptr)
  {
    ErrorLogger::LogError(CharString::Sprintf("CMeshString::Check_Integrity:  CMeshString %p has no MeshString!\n",
                                              static_cast<void const*>(this)));
    return Error::Invalid_specification;
  }
  StringStatistics statistics(meshString_);
  Error inconsistent = statistics.Compute_TopologyStatistics(4);
  if (inconsistent == Error::No_errors)
    inconsistent = statistics.Check_Integrity();
  if (inconsistent != Error::No_errors)
  {
    ErrorLogger::LogError("CMeshString::Check_Integrity:  Inconsistent String statistics\n");
    return inconsistent;
  }
  return result;
}

Error CMeshString::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  if (!matrix.Inquire_Reflection() || edges_.IsEmpty())
    return Error::No_errors;
  // Reversing each record alone would break the head-to-tail order: the records are
  // reversed as a whole too.
  CMeshEdge* const records = edges_.Data();
  int const count = edges_.Size();
  for (int k = 0; k < count / 2; ++k)
    std::swap(records[k], records[count - 1 - k]);
  for (int k = 0; k < count; ++k)
    Reverse(records[k]);
  return Error::No_errors;
}

Error CMeshString::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  for (int k = 0; k < edges_.Size(); ++k)
    for (int j = 0; j < NodeCount(edges_[k]); ++j)
    {
      if (edges_[k].vertices_[j] == nullptr)
        continue;
      Error const error = scanner->Scan_Parent(edges_[k].vertices_[j], false, false);
      if (error != Error::No_errors)
        return error;
    }
  return Error::No_errors;
}

Error CMeshString::Map_EntityReferences(UIDMapper const* mapper)
{
  mapper->Map_Entity(&meshString_);
  for (int k = 0; k < edges_.Size(); ++k)
  {
    CMeshEdge& record = (*this)[k];
    for (int j = 0; j < NodeCount(record); ++j)
      mapper->Map_Entity(&record.vertices_[j]);
  }
  return Error::No_errors;
}

void CMeshString::Release_ReadLinks()
{
  Empty();
  if (meshString_ && meshString_->cachedCMeshString_ != this)
    meshString_ = nullptr;
}

Error CMeshString::Write_Native(NativeFileWriter* writer) const
{
  Error error = writer->WriteEntityHeader(this, "CMeshString");
  if (error == Error::No_errors)
    error = writer->WriteEntityUID(meshString_);
  if (error == Error::No_errors)
    error = writer->WriteInt32(edges_.Size());
  for (int k = 0; k < edges_.Size() && error == Error::No_errors; ++k)
    error = edges_[k].Write_Native(writer);
  return error;
}

Error CMeshString::Read_Native(NativeFileReader const* reader, Entity** string)
{
  *string = nullptr;
  CMeshString* const made = new CMeshString(nullptr);
  unsigned long uid = 0;
  Error error = reader->ReadEntityUID(&uid);
  if (error == Error::No_errors)
    made->meshString_ = reinterpret_cast<MeshString*>(static_cast<std::uintptr_t>(uid));
  int count = 0;
  if (error == Error::No_errors)
    error = reader->ReadInt32(&count);
  if (error == Error::No_errors && count < 0)
  {
    ErrorLogger::LogError(CharString::Sprintf("CMeshString::Read_Native:  Invalid CMeshEdge count (%d)!\n", count));
    error = Error::Parsing_error;
  }
  for (int k = 0; k < count && error == Error::No_errors; ++k)
  {
    CMeshEdge record;
    error = CMeshEdge::Read_Native(reader, &record);
    if (error != Error::No_errors)
      break;
    if (!IsEdgeType(record.type_))
    {
      ErrorLogger::LogError(CharString::Sprintf("CMeshString::Read_Native:  Invalid CMeshEdge type (%s)!\n",
                                                CMeshElement::Type_Inquire_Description(record.type_)));
      error = Error::Parsing_error;
      break;
    }
    made->Append_CMeshEdge(record, false);
  }
  if (error != Error::No_errors)
  {
    // The slots hold UIDs, not entities: the half-read string forgets them before it goes.
    made->meshString_ = nullptr;
    made->Delete();
    return error;
  }
  *string = made;
  return Error::No_errors;
}

} // namespace RQ
