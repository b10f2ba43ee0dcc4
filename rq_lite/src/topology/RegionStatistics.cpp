// RegionStatistics: gathering the counts of one region, adding sheet and string records,
// the static entry points and equality. The integrity relations and the reports are shared
// with the other records (TopologyStatisticsReport.h).
#include "rq/topology/RegionStatistics.h"

#include "TopologyStatisticsGather.h"
#include "TopologyStatisticsReport.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/ModelStatistics.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyStatisticsLevel.h"

namespace RQ
{

// Fills a record of counts for one region and hands the shared arithmetic to the gather and report
// helpers. The member Compute_TopologyStatistics sets the general properties and shell counts
// first, then adds what the region itself owns, then its sheets, strings and independent vertices,
// and checks the totals last. The level is stored in flags_, and the later steps read it to decide
// which counts to make. A failing step does not stop the ones after it, so a record can be partly
// filled when an error comes back.
Error RegionStatistics::Compute_TopologyStatistics(Region const* region, int level, RegionStatistics** out)
{
  return TopologyStatisticsGather::Compute_New(region, level, out);
}

Error RegionStatistics::Print_TopologyStatistics(Region const* region, int level)
{
  return TopologyStatisticsGather::Compute_Print<RegionStatistics>(region, level);
}

// The record should be fresh, because most counters here are added to and not set. A second run on
// the same object would count the shells by sign twice, for example.
Error RegionStatistics::Compute_TopologyStatistics(int level)
{
  flags_ = level;
  curved_ = region_p_->Is_CurvedTopology();
  compressed_ = false;
  degree_ = 0;
  non_linear_type_ = MeshStatisticsServices::NonLinear_None;
  // The mesh services are asked only about regions that are not curved, so a curved region always
  // takes the uncompressed path below.
  if (!curved_)
  {
    MeshStatisticsServices const& mesh = MeshStatisticsServices::Inquire();
    compressed_ = mesh.Inquire_Compressed(region_p_);
    mesh_support_p_ = mesh.Inquire_MeshParent(region_p_);
  }

  Error code;
  infinite_ = region_p_->Inquire_Infinite();
  EntityList<Shell> shells;
  region_p_->Inquire_Shells(&shells, nullptr);
  num_shells_ = shells.Size();
  for (int i = 0; i < shells.Size(); ++i)
  {
    int const sign = TopologyStatisticsGather::Shell_CachedSign(shells[i]);
    // The sign is used as an array index, so a value outside the range is logged and left out of
    // the table. Such a shell still counts in num_shells_, and the gathering goes on.
    if (sign >= Shell::SIGN_UNKNOWN && sign <= Shell::SIGN_OPEN)
      ++num_shells_by_sign_[sign];
    else
    {
      ErrorLogger::LogError("INTERNAL ERROR:  RegionStatistics::Compute_TopologyStatistics:  Unknown Shell sign!\n");
      code = Error::Invalid_entity;
    }
  }

  // From here on, each failing step replaces the code of an earlier one, so the last failure is
  // the one remembered.
  Error const own = compressed_ ? Append_CompressedRegionStatistics() : Append_RegionStatistics();
  if (own != Error::No_errors)
    code = own;
  // With the child flag set, the record stops at the region's own counts and leaves out sheets,
  // strings and independent vertices.
  if (!(flags_ & TopologyStatistics_Child))
  {
    Error const sheets = Append_SheetStatistics();
    if (sheets != Error::No_errors)
      code = sheets;
    Error const strings = Append_StringStatistics();
    if (strings != Error::No_errors)
      code = strings;
    Error const vertices =
      compressed_ ? Append_CompressedIndepBoundaryVertexStatistics() : Append_IndepBoundaryVertexStatistics();
    if (vertices != Error::No_errors)
      code = vertices;
  }
  // The check needs the finished totals, so it comes last. Its error takes precedence over any
  // remembered from the gathering.
  Error const check = Check_Integrity();
  return check != Error::No_errors ? check : code;
}

// A vertex is independent when its owning topology is itself a vertex, and not an edge, face or
// region; hence the Vertex class ID in the query.
Error RegionStatistics::Append_IndepBoundaryVertexStatistics()
{
  EntityList<Vertex> vertices;
  ComplexTopologyInquirer::Region_Inquire_VerticesByOwningTopologyClassID(region_p_, Vertex::Static_ClassID(),
                                                                          &vertices);
  return TopologyStatisticsGather::Count_IndependentVertices(*this, vertices, false, "RegionStatistics");
}

// Selects the same vertices as the uncompressed form; only the flag passed to the counting helper
// differs.
Error RegionStatistics::Append_CompressedIndepBoundaryVertexStatistics()
{
  EntityList<Vertex> vertices;
  ComplexTopologyInquirer::Region_Inquire_VerticesByOwningTopologyClassID(region_p_, Vertex::Static_ClassID(),
                                                                          &vertices);
  return TopologyStatisticsGather::Count_IndependentVertices(*this, vertices, true, "RegionStatistics");
}

Error RegionStatistics::Append_StringStatistics()
{
  EntityList<String> strings;
  region_p_->Inquire_Strings(&strings, nullptr);
  return TopologyStatisticsGather::Gather_Children<StringStatistics>(*this, strings);
}

Error RegionStatistics::Append_SheetStatistics()
{
  EntityList<Sheet> sheets;
  region_p_->Inquire_Sheets(&sheets, nullptr);
  return TopologyStatisticsGather::Gather_Children<SheetStatistics>(*this, sheets);
}

Error RegionStatistics::Append_RegionStatistics()
{
  // An uncompressed region has nothing of its own to count: its faces, edges and vertices
  // belong to its sheets and strings, or are independent.
  return Error::No_errors;
}

// Adds the elements, faces, edges and vertices that the region's compressed form lists as its own.
// There are no separate entities to visit, so the totals are taken straight from the form.
Error RegionStatistics::Append_CompressedRegionStatistics()
{
  MeshStatisticsServices::CompressedForm form;
  // Compressed only through its sheets: nothing of its own.
  if (!MeshStatisticsServices::Inquire().Inquire_CompressedForm(region_p_, &form))
    return Error::No_errors;
  num_cells_ += static_cast<int>(form.element_types.size());
  // The element pass also sets degree_, which the test below depends on, so it has to run first.
  // Its status is held back so that faces, edges and vertices are still counted after a failure.
  Error const status = TopologyStatisticsGather::Count_CompressedElements(
    form.element_types, num_elements_, "RegionStatistics::Append_CompressedRegionStatistics", &degree_);
  if (degree_ > 1)
    non_linear_type_ = ModelStatistics::NumCMeshElements_Compute_MaximumMeshVertexNonLinearType(num_elements_, false);

  bool const owners = (flags_ & TopologyStatistics_OwningTopology) != 0;
  // Each owned face counts as one general face with one loop. With 6 owned faces, num_faces_,
  // num_loops_ and num_general_faces_ all grow by 6, and num_faces_in_region_ does too if owning
  // topology was requested.
  num_faces_ += form.num_owned_faces;
  num_loops_ += form.num_owned_faces;
  if (owners)
    num_faces_in_region_ += form.num_owned_faces;
  num_general_faces_ += form.num_owned_faces;

  num_edges_ += form.num_owned_edges;
  if (owners)
    num_edges_in_region_ += form.num_owned_edges;
  // Edges owned by the region are all entered as non-manifold, and topol_fixed below does the same
  // for the vertices.
  if (flags_ & TopologyStatistics_TopologicalTypes)
    num_edges_by_topol_type_[Edge::TopolType_NonManifold] += form.num_owned_edges;
  num_general_edges_ += form.num_owned_edges;

  TopologyStatisticsGather::VertexCount how;
  how.owned = &num_vertices_in_region_;
  how.non_linear_message =
    "INTERNAL ERROR:  RegionStatistics::Append_CompressedRegionStatistics:  Unknown non-linear type (%d)!\n";
  how.non_linear_max = MeshStatisticsServices::NonLinear_MidCell;
  how.non_linear = num_vertices_by_non_linear_type_;
  how.topol_types = num_vertices_by_topol_type_;
  how.topol_fixed = Vertex::TopolType_NonManifold;
  Error const counted = TopologyStatisticsGather::Count_Vertices(form.owned_vertices, flags_, &num_vertices_, how);
  // A failure in the vertex count hides an earlier one from the element count.
  return counted != Error::No_errors ? counted : status;
}

RegionStatistics& RegionStatistics::operator+=(SheetStatistics const& sheet)
{
  TopologyStatisticsGather::Add_Sheet(*this, sheet);
  return *this;
}

RegionStatistics& RegionStatistics::operator+=(StringStatistics const& string)
{
  TopologyStatisticsGather::Add_String(*this, string);
  return *this;
}

Error RegionStatistics::Check_Integrity() const
{
  return TopologyStatisticsReport::Check_Integrity(*this);
}

CharString RegionStatistics::ToCharString() const
{
  return TopologyStatisticsReport::Full(*this);
}

CharString RegionStatistics::ToBriefCharString() const
{
  return TopologyStatisticsReport::Brief(*this);
}

bool operator==(RegionStatistics const& a, RegionStatistics const& b)
{
  return TopologyStatisticsReport::Equal(a, b);
}

} // namespace RQ
