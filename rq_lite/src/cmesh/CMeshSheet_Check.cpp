// CMeshSheet integrity check: every node's vertex, its non-linear type, model and owning
// topology; every face's degree against the sheet's; the mesh sheet's statistics; the
// strings' back references. A sheet without a mesh sheet has its records checked and
// answers 2089 (a compressed form must belong to a mesh sheet).
#include "rq/cmesh/CMeshSheet.h"

#include "rq/base/CharString.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/mesh/MeshVertex.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Model.h"
#include "rq/topology/Region.h"
#include "rq/topology/SheetStatistics.h"
#include "rq/topology/Shell.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyParentInquirer.h"

namespace RQ
{

namespace
{

// The model is reached through a shell, the front one first and then the back one. A sheet with
// neither yields null, just as a null sheet does.
Model const* MeshSheet_Model(MeshSheet const* sheet)
{
  if (!sheet)
    return nullptr;
  for (bool front : {true, false})
    if (Shell const* const shell = sheet->Inquire_Shell(front))
      return shell->Inquire_Model();
  return nullptr;
}

} // namespace

// Goes through all records instead of stopping at the first failure. Findings are logged as they
// occur, but result holds just the latest code, so the return value alone does not tell everything
// that was found.
Error CMeshSheet::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  int const degree = Inquire_Degree();
  Model const* const model = MeshSheet_Model(meshSheet_);
  Error result = Error::No_errors;
  for (int i = 0; i < faces_.Size(); i++)
  {
    CMeshSheetFace const& face = faces_[i];
    int const n = CMeshElement::Type_Inquire_NumVertices(face.type_);
    CMeshElement::NonLinearType required[CMeshElement::maxNumVertices] = {};
    if (n > 0)
      CMeshElement::Type_Inquire_NonLinearVertices(face.type_, required);
    for (int k = 0; k < n; k++)
    {
      MeshVertex const* const vertex = face.Inquire_MeshVertex(k);
      if (!vertex)
      {
        ErrorLogger::LogError("CMeshSheet::Check_Integrity:  MeshVertex is NULL!\n");
        result = Error::Invalid_specification;
        continue;
      }
      // The two enums are compared by number, so their values have to stay in step. The order of
      // nodes matters as well: a Tri6 record holds its three corners first and its three mid-edge
      // nodes after them, and swapped nodes show up here.
      if (static_cast<int>(vertex->Inquire_NonLinearType()) != static_cast<int>(required[k]))
      {
        ErrorLogger::LogError(
          CharString::Sprintf("CMeshSheet::Check_Integrity:  Invalid MeshVertex non-linear type (%d) - should be %d\n",
                              static_cast<int>(vertex->Inquire_NonLinearType()), static_cast<int>(required[k])));
        result = Error::Invalid_nonlineartype;
        continue;
      }
      // Without a mesh sheet model is null, and the comparison would reject each vertex that does
      // have a model.
      if (meshSheet_ && vertex->Inquire_Model() != model)
      {
        ErrorLogger::LogError(CharString::Sprintf(
          "CMeshSheet::Check_Integrity:  MeshVertex owned by different MeshModel (%p) than that of CMeshSheet (%p)!\n",
          static_cast<void const*>(vertex->Inquire_Model()), static_cast<void const*>(model)));
        result = Error::Invalid_specification;
        continue;
      }
      ClassID const owner = vertex->Low_Inquire_OwningTopologyClassID();
      // A node may belong to the sheet itself, to a string or to a vertex; with one of these
      // owners its checks are complete.
      if (owner == Sheet::Static_ClassID() || owner == String::Static_ClassID() || owner == Vertex::Static_ClassID())
        continue;
      if (owner == Region::Static_ClassID() || owner == Model::Static_ClassID())
      {
        ErrorLogger::LogError(CharString::Sprintf(
          "CMeshSheet::Check_Integrity:  Invalid MeshVertex owning Topology ClassID (%s)\n      - Vertex Point   = %s\n",
          owner.Inquire_Description(), vertex->Inquire_Point().ToCharString().ConstData()));
        result = Error::Invalid_owningtopology;
        continue;
      }
      TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension(owner);
    }
    // A record without nodes is given degree 0 and not asked for its type's degree, so it is
    // reported below unless the sheet's own degree is 0.
    int const faceDegree = n > 0 ? CMeshElement::Type_Inquire_Degree(face.type_) : 0;
    if (faceDegree != degree)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "CMeshSheet::Check_Integrity:  CMeshSheetFace #%d has different degree (%d) than that of CMeshSheet %p (%d)!\n",
        i, faceDegree, static_cast<void const*>(this), degree));
      result = Error::Invalid_nonlineardegree;
    }
  }
  if (!meshSheet_)
  {
    // Nothing to compare the statistics and strings with.
    const_cast<CMeshSheet*>(this)->Flush_SurfaceVertexCache();
    // Replaces whatever code the loop over the faces arrived at; the particular findings are then
    // in the log only.
    return Error::Invalid_specification;
  }
  SheetStatistics statistics(meshSheet_);
  Error code = statistics.Compute_TopologyStatistics(4);
  // The statistics are checked only if they could be computed, and a failure of either step
  // overrides a code from the faces.
  if (code == Error::No_errors)
    code = statistics.Check_Integrity();
  if (code != Error::No_errors)
  {
    ErrorLogger::LogError("CMeshSheet::Check_Integrity:  Inconsistent Sheet statistics\n");
    result = code;
  }
  for (int i = 0; i < meshStrings_.Size(); i++)
  {
    MeshString const* const string = meshStrings_[i];
    // The link has to hold both ways: the string's list of adjacent compressed sheets must contain
    // this sheet. A null string fails the test too and is reported under a generic name.
    if (string && string->Inquire_AdjacentCMeshSheets().IndexOf(const_cast<CMeshSheet*>(this)) >= 0)
      continue;
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  CMeshSheet::Check_Integrity:  Cannot find reference to %s %p on adjacent %s %p!\n",
      Inquire_Description(), static_cast<void const*>(this), string ? string->Inquire_Description() : "MeshString",
      static_cast<void const*>(string)));
    result = Error::Invalid_topology;
  }
  // Although the check is const, it drops the vertex map, so no reference into that map may be
  // kept across a call.
  const_cast<CMeshSheet*>(this)->Flush_SurfaceVertexCache();
  return result;
}

} // namespace RQ
