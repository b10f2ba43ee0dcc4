// ModelStatistics: gathering the counts of one model, adding region, sheet and string
// records, the static entry points, equality and the helpers on element-count arrays. The
// integrity relations and the reports are shared with the other records
// (TopologyStatisticsReport.h).
#include "rq/topology/ModelStatistics.h"

#include <algorithm>

#include "TopologyStatisticsGather.h"
#include "TopologyStatisticsReport.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyStatisticsLevel.h"

namespace RQ
{

// Builds the statistics record of a model and merges the records of its parts into it. The static
// entry points hand over to TopologyStatisticsGather, while the member of the same name sets the
// flags and mesh data, gathers regions, sheets, strings and independent vertices, then checks the
// totals. Merging goes through the += operators, which read flags_, so the flags must be set
// before any part is added. The functions at the end work on plain arrays of element counts
// indexed by type code and need no record.
Error ModelStatistics::Compute_TopologyStatistics(Model const* model, int level, ModelStatistics** out)
{
  return TopologyStatisticsGather::Compute_New(model, level, out);
}

Error ModelStatistics::Print_TopologyStatistics(Model const* model, int level)
{
  return TopologyStatisticsGather::Compute_Print<ModelStatistics>(model, level);
}

namespace
{

// The type of a model held compressed, from its region and shell counts alone.
Model::TopolType CompressedTopolType(Model const* model)
{
  // One finite and one infinite region with two shells give manifold; a lone infinite region with
  // one shell gives open shell. Anything else, such as two finite regions, is non-manifold. Edges
  // and vertices are not looked at.
  EntityList<Region> regions;
  model->Inquire_Regions(&regions, nullptr);
  int finite = 0;
  int infinite = 0;
  for (int i = 0; i < regions.Size(); ++i)
    ++(regions[i]->Inquire_Infinite() ? infinite : finite);
  int shells = 0;
  model->Inquire_Shells(nullptr, &shells);
  if (finite == 1 && infinite == 1 && shells == 2)
    return Model::TopolType_Manifold;
  if (finite == 0 && infinite == 1 && shells == 1)
    return Model::TopolType_OpenShell;
  return Model::TopolType_NonManifold;
}

} // namespace

Error ModelStatistics::Compute_TopologyStatistics(int level)
{
  // Set first because adding a region tests these flags to decide whether the owner counts are
  // taken along.
  flags_ = level;
  curved_ = model_p_->Is_CurvedTopology();
  compressed_ = false;
  degree_ = 0;
  non_linear_type_ = MeshStatisticsServices::NonLinear_None;
  // A curved model is never put to the mesh services and so counts as not compressed, which sends
  // it down the full type inquiry and the ordinary vertex count below.
  if (!curved_)
  {
    MeshStatisticsServices const& mesh = MeshStatisticsServices::Inquire();
    compressed_ = mesh.Inquire_Compressed(model_p_);
    mesh_support_p_ = mesh.Inquire_MeshParent(model_p_);
  }

  Error code;
  if (flags_ & TopologyStatistics_ModelType)
  {
    if (compressed_)
      topol_type_ = CompressedTopolType(model_p_);
    else
      code = model_p_->Inquire_TopologicalType(&topol_type_);
  }
  // The strongest non-zero code wins: strings, then sheets, then regions.
  for (Error const step : {Append_RegionStatistics(), Append_SheetStatistics(), Append_StringStatistics()})
    if (step != Error::No_errors)
      code = step;
  // The vertex step runs even if a part failed before, and its own failure replaces the earlier
  // code.
  Error const vertices =
    compressed_ ? Append_CompressedIndepBoundaryVertexStatistics() : Append_IndepBoundaryVertexStatistics();
  if (vertices != Error::No_errors)
    code = vertices;
  Error const check = Check_Integrity();
  // A failed integrity check outranks all codes gathered so far, as the totals themselves do not
  // agree then.
  return check != Error::No_errors ? check : code;
}

// Asks for the vertices whose owning topology has the class of Vertex itself, which is how an
// independent vertex is marked. The compressed variant below differs just in the flag passed to
// the count.
Error ModelStatistics::Append_IndepBoundaryVertexStatistics()
{
  EntityList<Vertex> vertices;
  ComplexTopologyInquirer::Model_Inquire_VerticesByOwningTopologyClassID(model_p_, Vertex::Static_ClassID(), &vertices);
  return TopologyStatisticsGather::Count_IndependentVertices(*this, vertices, false, "ModelStatistics");
}

Error ModelStatistics::Append_CompressedIndepBoundaryVertexStatistics()
{
  EntityList<Vertex> vertices;
  ComplexTopologyInquirer::Model_Inquire_VerticesByOwningTopologyClassID(model_p_, Vertex::Static_ClassID(), &vertices);
  return TopologyStatisticsGather::Count_IndependentVertices(*this, vertices, true, "ModelStatistics");
}

Error ModelStatistics::Append_StringStatistics()
{
  EntityList<String> strings;
  model_p_->Inquire_Strings(&strings, nullptr);
  return TopologyStatisticsGather::Gather_Children<StringStatistics>(*this, strings);
}

Error ModelStatistics::Append_SheetStatistics()
{
  EntityList<Sheet> sheets;
  model_p_->Inquire_Sheets(&sheets, nullptr);
  return TopologyStatisticsGather::Gather_Children<SheetStatistics>(*this, sheets);
}

Error ModelStatistics::Append_RegionStatistics()
{
  EntityList<Region> regions;
  model_p_->Inquire_Regions(&regions, nullptr);
  return TopologyStatisticsGather::Gather_Children<RegionStatistics>(*this, regions);
}

ModelStatistics& ModelStatistics::operator+=(RegionStatistics const& region)
{
  using Gather = TopologyStatisticsGather;
  // Type and degree describe the whole model, so the larger value is kept, while the counts are
  // summed. Regions of degree 1 and 2 leave the model at 2, not 3.
  non_linear_type_ = std::max(non_linear_type_, region.non_linear_type_);
  degree_ = std::max(degree_, region.degree_);
  ++num_regions_;
  num_shells_ += region.num_shells_;
  num_sheets_ += region.num_sheets_;
  num_strings_ += region.num_strings_;
  num_cells_ += region.num_cells_;
  num_faces_ += region.num_faces_;
  num_loops_ += region.num_loops_;
  num_edges_ += region.num_edges_;
  num_vertices_ += region.num_vertices_;
  // The conditional picks the counter itself and not its value, so exactly one of the two goes up
  // for each region.
  ++(region.infinite_ ? num_infinite_regions_ : num_finite_regions_);
  Gather::Add_All(num_shells_by_sign_, region.num_shells_by_sign_);
  // Codes from 40 and the entries 121 to 124 belong together: the latter are the super types for
  // the linear types 40, 50, 60 and 80 in the table further down.
  Gather::Add_Range(num_elements_, region.num_elements_, 40, 99);
  Gather::Add_Range(num_elements_, region.num_elements_, 121, 124);
  num_general_cells_ += region.num_general_cells_;
  Gather::Add_FaceElements(*this, region);
  Gather::Add_EdgeElements(*this, region);
  // The flags of this model record decide, not those of the region. Without the owner flag these
  // totals stay as they were, even if the region record carries values.
  if (flags_ & TopologyStatistics_OwningTopology)
  {
    num_faces_in_sheet_ += region.num_faces_in_sheet_;
    num_faces_in_region_ += region.num_faces_in_region_;
    num_edges_in_string_ += region.num_edges_in_string_;
    num_edges_in_sheet_ += region.num_edges_in_sheet_;
    num_edges_in_region_ += region.num_edges_in_region_;
    num_indep_vertices_ += region.num_indep_vertices_;
    num_vertices_in_string_ += region.num_vertices_in_string_;
    num_vertices_in_sheet_ += region.num_vertices_in_sheet_;
    num_vertices_in_region_ += region.num_vertices_in_region_;
    Gather::Add_All(num_vertices_by_non_linear_type_, region.num_vertices_by_non_linear_type_);
  }
  Gather::Add_TopolTypes(*this, region);
  return *this;
}

ModelStatistics& ModelStatistics::operator+=(SheetStatistics const& sheet)
{
  TopologyStatisticsGather::Add_Sheet(*this, sheet);
  return *this;
}

ModelStatistics& ModelStatistics::operator+=(StringStatistics const& string)
{
  TopologyStatisticsGather::Add_String(*this, string);
  return *this;
}

Error ModelStatistics::Check_Integrity() const
{
  return TopologyStatisticsReport::Check_Integrity(*this);
}

CharString ModelStatistics::ToCharString() const
{
  return TopologyStatisticsReport::Full(*this);
}

CharString ModelStatistics::ToBriefCharString() const
{
  return TopologyStatisticsReport::Brief(*this);
}

bool operator==(ModelStatistics const& a, ModelStatistics const& b)
{
  return TopologyStatisticsReport::Equal(a, b);
}

// ---- Element-count arrays ----

int ModelStatistics::NumCMeshElements_Compute_Degree(int const* counts)
{
  // The array needs at least 100 entries, as codes 1 to 99 are read; entry 0 is not used.
  MeshStatisticsServices const& mesh = MeshStatisticsServices::Inquire();
  int degree = 0;
  for (int code = 1; code <= 99; ++code)
    if (counts[code] > 0)
      degree = mesh.Type_Inquire_Degree(code);
  return degree;
}

MeshStatisticsServices::NonLinearType ModelStatistics::NumCMeshElements_Compute_MaximumMeshVertexNonLinearType(
  int const* counts, bool promote)
{
  MeshStatisticsServices const& mesh = MeshStatisticsServices::Inquire();
  int largest = MeshStatisticsServices::NonLinear_None;
  for (int code = 1; code <= 99; ++code)
  {
    // The first code of each decade is its family's linear member: all corners.
    if (counts[code] <= 0 || code % 10 == 0)
      continue;
    // The limit keeps the reading loop inside the fixed array kinds, whatever number the services
    // report. A type with no vertices, which is the answer when no services are registered,
    // contributes nothing.
    int const vertices = std::min(mesh.Type_Inquire_NumVertices(code), MeshStatisticsServices::maxElementVertices);
    if (vertices <= 0)
      continue;
    // Zeroed for each code, so services that write nothing leave the first kind in place and no
    // value is carried over from the previous code.
    MeshStatisticsServices::NonLinearType kinds[MeshStatisticsServices::maxElementVertices] = {};
    mesh.Type_Inquire_NonLinearVertices(code, kinds);
    for (int i = 0; i < vertices; ++i)
      largest = std::max(largest, static_cast<int>(kinds[i]));
  }
  // Promotion lifts a result of exactly mid-edge to mid-face; none, mid-face and mid-cell come
  // back unchanged.
  if (largest == MeshStatisticsServices::NonLinear_MidEdge && promote)
    largest = MeshStatisticsServices::NonLinear_MidFace;
  return static_cast<MeshStatisticsServices::NonLinearType>(largest);
}

// Sums the elements that share one linear equivalent. If counts[40] is 5 and counts[41] is 3 and
// the services map both codes to 40, asking for 40 gives 8. Without registered services the
// equivalent is 0 for each code, so asking for any other type gives 0.
int ModelStatistics::NumCMeshElements_Compute_NumEquivLinearCMeshElements(int const* counts, int linear)
{
  MeshStatisticsServices const& mesh = MeshStatisticsServices::Inquire();
  int sum = 0;
  for (int code = 1; code <= 99; ++code)
    if (counts[code] > 0 && mesh.Type_Inquire_LinearEquivalent(code) == linear)
      sum += counts[code];
  return sum;
}

// The array must reach index 124. The sums read codes 1 to 99 and the results are written from 100
// up, so no entry affects another, and a second call overwrites the results instead of adding to
// them.
void ModelStatistics::NumCMeshElements_Compute_NumCMeshElementSuperTypes(int* counts)
{
  // Super-type entry and the linear type whose equivalents it counts.
  static int const superTypes[7][2] = {{100, 10}, {111, 20}, {112, 30}, {121, 40}, {122, 50}, {123, 60}, {124, 80}};
  for (auto const& entry : superTypes)
    counts[entry[0]] = NumCMeshElements_Compute_NumEquivLinearCMeshElements(counts, entry[1]);
}

char const* ModelStatistics::MeshVertexNonLinearType_Inquire_Description(MeshStatisticsServices::NonLinearType type)
{
  static char const* const names[4] = {"None", "Mid-Edge", "Mid-Face", "Mid-Cell"};
  int const index = type;
  // A value outside 0 to 3 gets the fallback text instead of reading past the table. The strings
  // are static, so the caller must not free them.
  return index >= 0 && index < 4 ? names[index] : "UnknownNonLinearType";
}

} // namespace RQ
