// TopologyStatisticsGather: the shared counting steps of the topology statistics.
#include "TopologyStatisticsGather.h"

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/ModelStatistics.h"
#include "rq/topology/TopologyStatisticsLevel.h"

namespace RQ
{

namespace
{

// Counts the vertices' kinds; 2088 when one is above `max` or negative.
Error Count_NonLinear(EntityList<Vertex> const& vertices, TopologyStatisticsGather::VertexCount const& how)
{
  // An unexpected kind is logged and left out while the loop goes on, so one such vertex does not
  // hide the others; the kinds then sum to less than the number of vertices.
  Error status;
  for (int i = 0; i < vertices.Size(); ++i)
  {
    int const kind = TopologyStatisticsGather::Vertex_NonLinearType(vertices[i]);
    // The array needs non_linear_max + 1 entries. With the default maximum of 0, which
    // Count_IndependentVertices leaves in place, kind 0 is counted and kind 1 is logged as an
    // error.
    if (kind >= 0 && kind <= how.non_linear_max)
      ++how.non_linear[kind];
    else
    {
      ErrorLogger::LogError(CharString::Sprintf(how.non_linear_message, kind));
      status = Error::Invalid_entity;
    }
  }
  return status;
}

Error Count_VertexTopolTypes(EntityList<Vertex> const& vertices, TopologyStatisticsGather::VertexCount const& how)
{
  // A fixed entry takes the whole list at once and no vertex is asked for its type: with
  // topol_fixed 4 and 8 vertices, entry 4 grows by 8.
  if (how.topol_fixed >= 0)
  {
    how.topol_types[how.topol_fixed] += vertices.Size();
    return Error::No_errors;
  }
  Error status;
  for (int i = 0; i < vertices.Size(); ++i)
  {
    Vertex::TopolType type = Vertex::TopolType_Wire;
    Error const answer = vertices[i]->Inquire_TopologicalType(&type);
    // The answer is tested as well as the range, because `type` starts as a wire and a failed
    // inquiry would otherwise be counted as one.
    if (answer == Error::No_errors && type >= Vertex::TopolType_Wire && type <= Vertex::TopolType_NonManifold)
      ++how.topol_types[type];
    else
    {
      ErrorLogger::LogError(CharString(how.topol_message));
      status = Error::Invalid_entity;
    }
  }
  return status;
}

} // namespace

Error TopologyStatisticsGather::Count_Vertices(EntityList<Vertex> const& vertices, int flags, int* num_vertices,
                                               VertexCount const& how)
{
  Error status;
  *num_vertices += vertices.Size();
  if (flags & TopologyStatistics_OwningTopology)
  {
    if (how.independent_message)
    {
      // `owned` must be set whenever independent_message is, as this loop increments through it
      // without a null test.
      for (int i = 0; i < vertices.Size(); ++i)
        if (Vertex_Independent(vertices[i]))
          ++*how.owned;
        else
        {
          ErrorLogger::LogError(CharString::Sprintf(how.independent_message, vertices[i]->Inquire_Description(),
                                                    static_cast<void const*>(vertices[i])));
          status = Error::Invalid_entity;
        }
    }
    else if (how.owned)
      *how.owned += vertices.Size();
    if (how.non_linear_message)
    {
      // The result is kept apart and copied on failure alone, so that a successful count of the
      // kinds cannot wipe out a failure found in the independence loop.
      Error const kinds = Count_NonLinear(vertices, how);
      if (kinds != Error::No_errors)
        status = kinds;
    }
  }
  if ((flags & TopologyStatistics_TopologicalTypes) && how.topol_types)
  {
    Error const types = Count_VertexTopolTypes(vertices, how);
    if (types != Error::No_errors)
      status = types;
  }
  return status;
}

Error TopologyStatisticsGather::Count_EdgeTopolTypes(EntityList<Edge> const& edges, int* counts, char const* message)
{
  Error status;
  for (int i = 0; i < edges.Size(); ++i)
  {
    Edge::TopolType type = Edge::TopolType_Wire;
    Error const answer = edges[i]->Inquire_TopologicalType(&type);
    if (answer == Error::No_errors && type >= Edge::TopolType_Wire && type <= Edge::TopolType_NonManifold)
      ++counts[type];
    else
    {
      ErrorLogger::LogError(CharString(message));
      status = Error::Invalid_entity;
    }
  }
  return status;
}

Error TopologyStatisticsGather::Count_Element(int* counts, int type, char const* where)
{
  // The limits keep the increment inside the counts, which need 128 entries: 127 is still counted,
  // 128 is refused.
  if (type < 0 || type > 127)
  {
    ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  %s:  Invalid element type (%d)!\n", where, type));
    return Error::Invalid_topology;
  }
  ++counts[type];
  return Error::No_errors;
}

Error TopologyStatisticsGather::Count_CompressedElements(std::vector<int> const& types, int* counts, char const* where,
                                                        int* degree)
{
  // The counts are added to and not cleared here, so whatever the array held before the call also
  // enters the degree and the super-types.
  Error status;
  for (int type : types)
  {
    Error const counted = Count_Element(counts, type, where);
    if (counted != Error::No_errors)
      status = counted;
  }
  *degree = ModelStatistics::NumCMeshElements_Compute_Degree(counts);
  // Super-types share the array with the codes, and the reports read them there (100, 111-112,
  // 121-124), so they are filled after the loop has counted the codes.
  ModelStatistics::NumCMeshElements_Compute_NumCMeshElementSuperTypes(counts);
  return status;
}

} // namespace RQ
