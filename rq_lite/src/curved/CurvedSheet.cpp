// CurvedSheet: creation, the mass properties and surfaces of the faces, the reshaping of
// sheets by the bending angles of their edges (separation at sharp edges, merging at
// smooth common edges), the integrity check, the record and the copy.
#include "rq/curved/CurvedSheet.h"

#include <vector>

#include "SmoothMerging.h"

#include "rq/base/MassPropertiesSum.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curved/CurvedShell.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curves/Surface.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntitySet.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/String.h"

namespace RQ
{

RQ_DEFINE_CLASSID(CurvedSheet, Sheet)

namespace
{

// The largest bending angle of an edge: the high end of its first coedge's bending angles
// (degrees). On failure the angle is that of the interval the computation left.
Error Largest_BendingAngle(Edge const* edge, double* angle)
{
  Interval angles(0.0, 0.0);
  Coedge const* const first = edge->Inquire_FirstCoedge();
  Error const error = first ? first->Compute_BendingAngles(angles) : Error::Invalid_topology;
  *angle = angles.Max();
  return error;
}

// The common edges of a mergeable pair, sorted: the sharp ones (bending above `angle`),
// whether any is smooth, and whether a bending angle failed (then the pair is refused).
struct CommonEdges
{
  EntityList<Edge> sharp;
  bool smooth = false;
  bool refused = false;
};

CommonEdges Sort_CommonEdges(EntityList<Edge> const& common, double angle, Error* result)
{
  CommonEdges sorted;
  for (int i = 0; i < common.Size(); i++)
  {
    double bending = 0.0;
    Error const computed = Largest_BendingAngle(common[i], &bending);
    if (computed != Error::No_errors)
    {
      *result = computed;
      sorted.refused = true;
      continue;
    }
    if (bending > angle)
      sorted.sharp.Append(common[i]);
    else
      sorted.smooth = true;
  }
  return sorted;
}

// The steps of Merge_AtCommonEdges over the held sheets; a failure goes to *result and the
// step goes on with the next sheet or pair.

// Creases that bend by at most `angle` leave their strings; true when any did.
bool Dissolve_SmoothStrings(std::vector<EntityReference<CurvedSheet>>& held, double angle, Error* result)
{
  bool changed = false;
  for (EntityReference<CurvedSheet>& entry : held)
  {
    CurvedSheet* const sheet = entry.Get();
    if (!sheet)
      continue;
    EntityList<CurvedEdge> smooth;
    Error const found = sheet->Inquire_InteriorStringEdgesByAngle(Interval(0.0, angle), smooth);
    if (found != Error::No_errors)
      *result = found;
    if (smooth.Size() == 0)
      continue;
    Error const transferred = sheet->Op_Transfer_Edges(smooth.Upcast_NonConst<Edge>());
    if (transferred != Error::No_errors)
      *result = transferred;
    changed = true;
  }
  return changed;
}

} // namespace

Error CurvedSheet::Op_Create(CurvedModel* model, CurvedSheet** out, CurvedShell** shells)
{
  CurvedSheet* const made = new CurvedSheet();
  *out = made;
  if (!shells)
    return made->Sheet::Op_Create(model, nullptr);
  Shell* sides[2] = {shells[0], shells[1]};
  return made->Sheet::Op_Create(model, sides);
}

Error CurvedSheet::Read_Native(NativeFileReader const* reader, Entity** sheet)
{
  *sheet = nullptr;
  CurvedSheet* const made = new CurvedSheet();
  Error const error = Sheet::Read_Native(reader, made);
  if (error != Error::No_errors)
  {
    made->Delete();
    return error;
  }
  *sheet = made;
  return error;
}

char const* CurvedSheet::Inquire_Description() const
{
  return "Curved Sheet";
}

bool CurvedSheet::Is_CurvedTopology() const
{
  return true;
}

TopologyFactory const* CurvedSheet::Inquire_Factory() const
{
  return CurvedTopologyFactory::Instance();
}

CurvedSheet* CurvedSheet::Copy(bool share) const
{
  return static_cast<CurvedSheet*>(Entity::Copy(share));
}

// ---- mass properties and surfaces ----------------------------------------------------------

Error CurvedSheet::Compute_MassProperties(double density, int whatToCompute, double tolerance, bool relativeTolerance,
                                          MassProperties* out, bool areaMode, Vector3D const* referencePoint,
                                          unsigned char reverse) const
{
  *out = MassProperties();
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  if (faces.Size() == 0)
    return Error::No_errors;
  // An absolute tolerance is a budget for the whole sheet, shared evenly by the faces.
  double const share = relativeTolerance ? tolerance : tolerance / faces.Size();
  // The faces are summed about one fixed point, so faces of opposite signs keep the
  // centroid.
  Error result;
  MassPropertiesSum sum(whatToCompute);
  for (int i = 0; i < faces.Size(); i++)
  {
    CurvedFace const* const face = CurvedFace::Downcast(faces[i]);
    MassProperties part;
    Error const error = face ? CurvedOperationsServices::Call_Face_ProcessFace(face, density, whatToCompute, areaMode,
                                                                               referencePoint, reverse, share,
                                                                               relativeTolerance, &part)
                             : Error::Invalid_entity;
    if (error != Error::No_errors)
      result = error;
    sum.Add(part);
  }
  *out = sum.Result();
  return result;
}

Error CurvedSheet::Compute_Area(double tolerance, bool relativeTolerance, double* area) const
{
  *area = 0.0;
  MassProperties properties;
  Error const error =
    Compute_MassProperties(1.0, MassProperties::Area, tolerance, relativeTolerance, &properties, true, nullptr, 0);
  *area = properties.area;
  return error;
}

void CurvedSheet::Inquire_Surfaces(EntityList<Surface>* surfaces) const
{
  surfaces->Clear();
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  EntitySet<Surface> seen;
  for (int i = 0; i < faces.Size(); i++)
  {
    CurvedFace const* const face = CurvedFace::Downcast(faces[i]);
    Surface* const surface = face ? face->Inquire_Surface(nullptr) : nullptr;
    if (surface && seen.Insert(surface))
      surfaces->Append(surface);
  }
}

// ---- reshaping by bending angle -------------------------------------------------------------

Error CurvedSheet::Inquire_InteriorStringEdgesByAngle(Interval const& angles, EntityList<CurvedEdge>& edges) const
{
  edges.Clear();
  EntityList<Edge> inString;
  ComplexTopologyInquirer::Sheet_Inquire_EdgesByOwningTopologyClassID(this, String::Static_ClassID(), &inString);
  for (int i = 0; i < inString.Size(); i++)
    if (CurvedEdge* const edge = CurvedEdge::Downcast(inString[i]))
      edges.Append(edge);
  Error result;
  for (int i = edges.Size() - 1; i >= 0; i--)
  {
    // The owner the edge would have without its string.
    Topology* owner = nullptr;
    edges[i]->Low_Compute_OwningTopology(&owner, true);
    if (owner != this)
    {
      edges.RemoveUnordered(i);
      continue;
    }
    double bending = 0.0;
    Error const computed = Largest_BendingAngle(edges[i], &bending);
    if (computed != Error::No_errors)
      result = computed;
    if (!(angles.Min() <= bending && bending <= angles.Max()))
      edges.RemoveUnordered(i);
  }
  return result;
}

Error CurvedSheet::Separate_AtSharpEdges(double angle, bool keepStrings, EntityList<CurvedSheet>* newSheets,
                                         bool* separated)
{
  EntityList<CurvedSheet> local;
  EntityList<CurvedSheet>& made = newSheets ? *newSheets : local;
  made.Clear();
  if (separated)
    *separated = false;
  EntityList<Edge> edges;
  ComplexTopologyInquirer::Sheet_Inquire_EdgesByOwningTopologyClassID(this, Sheet::Static_ClassID(), &edges);
  Error remembered;
  for (int i = edges.Size() - 1; i >= 0; i--)
  {
    double bending = 0.0;
    Error const computed = Largest_BendingAngle(edges[i], &bending);
    if (computed != Error::No_errors)
      remembered = computed;
    if (!(angle <= bending && bending <= 180.0))
      edges.RemoveUnordered(i);
  }
  if (remembered == Error::No_errors && edges.Size() == 0)
    return Error::No_errors;
  Error const cut = Op_Separate_AtListedEdges(&edges, keepStrings, &made.Upcast_NonConst<Sheet>());
  if (separated)
    *separated = keepStrings || made.Size() > 0;
  return cut != Error::No_errors ? cut : remembered;
}

Error CurvedSheet::Merge_AtCommonEdges(EntityList<CurvedSheet>& sheets, double angle, bool dissolveSmoothStrings,
                                       int* mergeCount, bool* changed)
{
  *mergeCount = 0;
  if (changed)
    *changed = false;
  Error result;
  std::vector<EntityReference<CurvedSheet>> held = SmoothMerging::Hold(sheets);

  bool const dissolved = dissolveSmoothStrings && Dissolve_SmoothStrings(held, angle, &result);
  *mergeCount = SmoothMerging::Merge_Smoothly(held, angle, &result, Sort_CommonEdges);
  if (changed)
    *changed = dissolved || *mergeCount > 0;

  SmoothMerging::Keep_Survivors(held, sheets);
  return result;
}

// ---- integrity, record, copy ----------------------------------------------------------------

Error CurvedSheet::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  Error result;
  Face const* const first = Inquire_FirstFace();
  Face const* face = first;
  while (face)
  {
    Error const checked = face->Check_Integrity(0, nullptr);
    if (checked != Error::No_errors)
      result = checked;
    face = face->Inquire_NextInSheet();
    if (face == first)
      break;
  }
  return result;
}

Error CurvedSheet::Write_Native(NativeFileWriter* writer) const
{
  Error const error = writer->WriteEntityHeader(this, "CurvedSheet");
  return error == Error::No_errors ? Sheet::Write_Native(writer) : error;
}

CurvedSheet* CurvedSheet::Internal_Copy() const
{
  CurvedSheet* const copy = new CurvedSheet();
  if (EntityExtentBox const* box = st_extent_box_.Inquire_Value())
    copy->st_extent_box_.Assign_Value(*box);
  for (int side = 0; side < 2; side++)
  {
    copy->sts_p_[side] = sts_p_[side];
    copy->sts_prev_p_[side] = sts_prev_p_[side];
    copy->sts_next_p_[side] = sts_next_p_[side];
  }
  copy->stf_p_ = stf_p_;
  return copy;
}

} // namespace RQ
