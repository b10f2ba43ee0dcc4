// The integrity checks of the mesh containers: a sheet checks its faces, its mesh parent,
// the vertices it owns and its surface vertices; a string its edges, its chain, the mesh
// parents of its edges, its adjacent compressed sheets and the vertices it owns; a shell
// its sign; a region its shells, compressed flag, mesh parent and vertices; a model the
// shared structural checks of all topology and then its regions, sheets, strings and free
// vertices, so that one call on a model checks it whole. Each check empties a given error
// array and never fills it; findings are messages of the error logger and the last
// finding's code is the answer.
#include "MeshCheckTexts.h"
#include "MeshContainerParts.h"
#include "rq/base/CharString.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedRegion.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedString.h"
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshShell.h"
#include "rq/mesh/MeshString.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq/topology/TemporaryString.h"

namespace RQ
{

namespace
{

using MeshCheckTexts::Address;
using MeshCheckTexts::Description;

// Keeps the last failing code of the steps of one check.
struct CheckResult
{
  Error value;

  void Note(Error code)
  {
    if (code != Error::No_errors)
      value = code;
  }
  void Fail(CharString const& message)
  {
    ErrorLogger::LogError(message);
    value = Error::Invalid_topology;
  }
};

// The model of the region of the sheet's (front) shell.
Model const* SheetModel(Sheet const* sheet)
{
  Shell const* shell = sheet ? sheet->Inquire_Shell(true) : nullptr;
  if (!shell && sheet)
    shell = sheet->Inquire_Shell(false);
  Region const* const region = shell ? shell->Inquire_Region() : nullptr;
  return region ? region->Inquire_Model() : nullptr;
}

// The entities a mesh model approximates, when it approximates a curved or a mesh model.
struct ModelSupport
{
  CurvedModel const* curved = nullptr;
  MeshModel const* mesh = nullptr;

  explicit ModelSupport(Model const* model)
  {
    MeshModel const* const own = MeshModel::Downcast(model);
    Entity const* const parent = own ? own->Inquire_MeshParent() : nullptr;
    curved = CurvedModel::Downcast(parent);
    mesh = MeshModel::Downcast(parent);
  }
};

// Checks each listed entity with level 0 and no array.
template <class T>
void Check_Each(EntityList<T> const& list, CheckResult& result)
{
  for (int i = 0; i < list.Size(); i++)
    result.Note(list[i]->Check_Integrity(0, nullptr));
}

void Check_Sheet_Parent(MeshSheet const* sheet, Entity const* parent, CheckResult& result)
{
  ModelSupport const support(SheetModel(sheet));
  if (support.curved)
  {
    CurvedSheet const* const curvedSheet = CurvedSheet::Downcast(parent);
    if (!curvedSheet && CurvedFace::Downcast(parent))
      ErrorLogger::LogWarning(CharString::Sprintf(
        "MeshSheet::Check_Integrity:  Within MeshModel supported by CurvedModel, MeshSheet can only be transiently "
        "supported by a %s!\n",
        Description(parent)));
    else if (!curvedSheet)
      result.Fail(CharString::Sprintf("MeshSheet::Check_Integrity:  Within MeshModel supported by CurvedModel, MeshSheet "
                                      "must be supported by a CurvedSheet (vs %s)!\n",
                                      Description(parent)));
    else if (SheetModel(curvedSheet) != support.curved)
      result.Fail("MeshSheet::Check_Integrity:  Within MeshModel supported by CurvedModel, MeshSheet supported by a "
                  "CurvedSheet in the wrong CurvedModel!\n");
  }
  else if (support.mesh)
  {
    MeshSheet const* const meshSheet = MeshSheet::Downcast(parent);
    if (!meshSheet)
      result.Fail(CharString::Sprintf("MeshSheet::Check_Integrity:  Within MeshModel supported by MeshModel, MeshSheet "
                                      "must be supported by a MeshSheet (vs %s)!\n",
                                      Description(parent)));
    else if (SheetModel(meshSheet) != support.mesh)
      result.Fail("MeshSheet::Check_Integrity:  Within MeshModel supported by MeshModel, MeshSheet supported by a "
                  "MeshSheet in the wrong MeshModel!\n");
  }
}

// The mesh parents of the string's face-used edges, in chain order, against the string
// that supports the string (curved or mesh; a curved edge's string may be none, and then
// a curved edge in no string passes); `alsoPasses` is an extra parent that passes (the
// curved edge that supports the string).
void Check_Edge_Parents(EntityList<Edge> const& sorted, bool curved, String const* supporting, Entity const* alsoPasses,
                        CheckResult& result)
{
  char const* const within = curved ? "Within MeshModel supported by CurvedModel" : "Within MeshModel supported by MeshModel";
  for (int i = 0; i < sorted.Size(); i++)
  {
    MeshEdge const* const edge = MeshEdge::Downcast(sorted[i]);
    // A wire edge (no face uses it) answers no first coedge.
    if (!edge || !edge->Inquire_FirstCoedge())
      continue;
    Entity const* const parent = edge->Inquire_MeshParent();
    if (!parent)
    {
      result.Fail(CharString::Sprintf("%s, MeshEdge in MeshString not supported by Entity!\n", within));
      continue;
    }
    if (parent == alsoPasses)
      continue;
    if (curved)
    {
      CurvedEdge const* const curvedEdge = CurvedEdge::Downcast(parent);
      if (!curvedEdge)
        result.Fail(CharString::Sprintf("%s, MeshEdge supported by unexpected Entity (%s)!\n", within, Description(parent)));
      else if (curvedEdge->Inquire_String() != supporting)
        result.Fail(CharString::Sprintf("%s, MeshEdge supported by a CurvedEdge in the wrong CurvedString!\n", within));
      continue;
    }
    if (MeshEdge const* const meshEdge = MeshEdge::Downcast(parent))
    {
      if (meshEdge->Inquire_String() != supporting)
        result.Fail(CharString::Sprintf("%s, MeshEdge supported by a MeshEdge in the wrong MeshString!\n", within));
    }
    else if (MeshString const* const meshString = MeshString::Downcast(parent))
    {
      if (meshString != supporting)
        result.Fail(CharString::Sprintf("%s, MeshEdge supported by the wrong MeshString!\n", within));
    }
    else
      result.Fail(CharString::Sprintf("%s, MeshEdge supported by unexpected Entity (%s)!\n", within, Description(parent)));
  }
}

void Check_String_Parents(MeshString const* string, EntityList<Edge> const& sorted, Entity const* parent,
                          CheckResult& result)
{
  ModelSupport const support(string->Inquire_Model());
  if (support.curved)
  {
    char const* const wrongModel =
      "Within MeshModel supported by CurvedModel, MeshString supported by a CurvedString in the wrong CurvedModel!\n";
    if (CurvedString const* const curvedString = CurvedString::Downcast(parent))
    {
      if (curvedString->Inquire_Model() == support.curved)
        Check_Edge_Parents(sorted, true, curvedString, nullptr, result);
      else
        result.Fail(wrongModel);
    }
    else if (CurvedEdge const* const curvedEdge = CurvedEdge::Downcast(parent))
    {
      String const* const curvedString = curvedEdge->Inquire_String();
      if (curvedString && curvedString->Inquire_Model() != support.curved)
        result.Fail(wrongModel);
      else if (curvedEdge->Inquire_Model() == support.curved)
        Check_Edge_Parents(sorted, true, curvedString, curvedEdge, result);
      else
        result.Fail("Within MeshModel supported by CurvedModel, MeshString supported by a CurvedEdge in the wrong "
                    "CurvedModel!\n");
    }
    else
      result.Fail(CharString::Sprintf("Within MeshModel supported by CurvedModel, MeshString must be supported by a "
                                      "CurvedString or CurvedEdge (vs %s)!\n",
                                      Description(parent)));
  }
  else if (support.mesh)
  {
    MeshString const* const meshString = MeshString::Downcast(parent);
    if (!meshString)
      result.Fail(CharString::Sprintf(
        "Within MeshModel supported by MeshModel, MeshString must be supported by a MeshString (vs %s)!\n",
        Description(parent)));
    else if (meshString->Inquire_Model() != support.mesh)
      result.Fail("Within MeshModel supported by MeshModel, MeshString supported by a MeshString in the wrong MeshModel!\n");
    else
      Check_Edge_Parents(sorted, false, meshString, nullptr, result);
  }
}

// The string's edges sorted from end to end: one chain whose joints are no boundary
// vertices, and the mesh parents along it.
void Check_String_Chain(MeshString const* string, EntityList<Edge> const& ring, CheckResult& result)
{
  EntityList<Edge> sorted;
  string->Inquire_SortedEdges(&sorted, nullptr);
  char const* const broken = "INTERNAL ERROR:  MeshString::Check_Integrity:  Sequential Edges must have common Vertices!\n";
  // A chain that breaks sorts to nothing: that break is a pair of edges without a common
  // vertex too.
  if (sorted.Size() != ring.Size())
    result.Fail(broken);
  for (int k = 1; k < sorted.Size(); k++)
  {
    Vertex const* const joint = sorted[k - 1]->Inquire_EndVertex();
    if (joint != sorted[k]->Inquire_StartVertex())
      result.Fail(broken);
    else if (joint && joint->Inquire_IndependentBoundary())
      result.Fail("INTERNAL ERROR:  MeshString::Check_Integrity:  Cannot have boundary Vertex in interior!\n");
  }
  if (Entity const* const parent = string->Inquire_MeshParent())
    Check_String_Parents(string, sorted, parent, result);
}

} // namespace

Error MeshSheet::Check_Integrity(int level, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  CheckResult result;
  if (compressed_ && !cachedCMeshSheet_)
    result.Fail(CharString::Sprintf("INTERNAL ERROR:  MeshSheet::Check_Integrity:  %s %p is compressed but has no CMeshSheet!\n",
                                    Inquire_Description(), Address(this)));
  if (cachedCMeshSheet_)
    result.Note(MeshCompressedServices::Call_CMeshSheet_Check_Integrity(cachedCMeshSheet_, level, errors));
  Face const* const first = Inquire_FirstFace();
  for (Face const* face = first; face;)
  {
    result.Note(face->Check_Integrity(0, nullptr));
    face = face->Inquire_NextInSheet();
    if (face == first)
      break;
  }
  Entity const* const parent = Inquire_MeshParent();
  if (parent)
    Check_Sheet_Parent(this, parent, result);
  EntityList<Vertex> owned;
  ComplexTopologyInquirer::Sheet_Inquire_VerticesByOwningTopologyClassID(this, Sheet::Static_ClassID(), &owned);
  Check_Each(owned, result);
  EntityList<SurfaceVertex> surfaceVertices;
  Inquire_SurfaceVertices(&surfaceVertices);
  Check_Each(surfaceVertices, result);
  if (parent)
    for (int i = 0; i < surfaceVertices.Size(); i++)
      result.Note(surfaceVertices[i]->Check_MeshParent_Integrity(this));
  return result.value;
}

Error MeshString::Check_Integrity(int level, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  CheckResult result;
  if (compressed_ && !cachedCMeshString_)
    result.Fail(CharString::Sprintf(
      "INTERNAL ERROR:  MeshString::Check_Integrity:  %s %p is compressed but has no CMeshString!\n",
      Inquire_Description(), Address(this)));
  if (cachedCMeshString_)
    result.Note(MeshCompressedServices::Call_CMeshString_Check_Integrity(cachedCMeshString_, level, errors));
  // The model's temporary string collects edges in no particular arrangement (several
  // chains, or none): its edges are checked, not their order.
  Model* const model = Inquire_Model();
  bool const temporary = model && TemporaryString::Model_Inquire_TemporaryString(model, false) == this;
  if (Inquire_FirstEdge())
  {
    EntityList<Edge> ring;
    Inquire_Edges(&ring, nullptr);
    Check_Each(ring, result);
    if (!temporary)
      Check_String_Chain(this, ring, result);
  }
  else if (!compressed_)
    ErrorLogger::LogWarning(CharString::Sprintf("%s %p contains no Edges!\n", Inquire_Description(), Address(this)));
  // Each adjacent compressed sheet is listed once and is the form of a compressed sheet.
  EntityList<CMeshSheet> adjacent = adjacentCMeshSheets_;
  while (!adjacent.IsEmpty())
  {
    CMeshSheet* const last = adjacent[adjacent.Size() - 1];
    adjacent.Remove(adjacent.Size() - 1);
    MeshSheet const* const owner = MeshContainerParts::Form_MeshSheet(last);
    char const* const formText = MeshContainerParts::Form_Description(last);
    if (adjacent.IndexOf(last) >= 0)
      result.Fail(CharString::Sprintf(
        "INTERNAL ERROR:  MeshString::Check_Integrity:  %s %p appears more than once in list of adjacent CMeshSheets!\n",
        formText, static_cast<void const*>(last)));
    if (owner && !owner->Inquire_Compressed())
      result.Fail(CharString::Sprintf(
        "INTERNAL ERROR:  MeshString::Check_Integrity:  %s %p references %s %p that is cached for uncompressed %s %p!\n",
        Inquire_Description(), Address(this), formText, static_cast<void const*>(last), Description(owner),
        Address(owner)));
  }
  EntityList<Vertex> owned;
  ComplexTopologyInquirer::String_Inquire_VerticesByOwningTopologyClassID(this, String::Static_ClassID(), &owned);
  Check_Each(owned, result);
  return result.value;
}

Error MeshShell::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  CheckResult result;
  Sign sign = SIGN_UNKNOWN;
  Error const signError = Inquire_Sign(&sign);
  if (signError != Error::No_errors)
  {
    ErrorLogger::LogError("Cannot compute Shell sign!\n");
    result.value = signError;
  }
  Region const* const region = Inquire_Region();
  bool const infinite = region && region->Inquire_Infinite();
  bool const outer = Inquire_Outer();
  bool const positive = sign == SIGN_POSITIVE;
  bool const expected = outer && !infinite;
  if (positive != expected)
  {
    ErrorLogger::LogError(CharString::Sprintf("%s Shell has unexpected sign (%s) based on Region (%s) - should be %s!\n",
                                              outer ? "Outer" : "Inner", positive ? "positive" : "non-positive",
                                              infinite ? "infinite" : "finite", positive ? "non-positive" : "positive"));
    return Error::Invalid_topology;
  }
  // An inner shell of a finite region whose sign is known must lie inside the region's
  // other shells.
  if (outer || infinite || signError != Error::No_errors || !region)
    return result.value;
  EntityList<Shell> others;
  region->Inquire_Shells(&others, nullptr);
  int self = -1;
  for (int i = 0; i < others.Size() && self < 0; i++)
    if (others[i] == this)
      self = i;
  if (self < 0)
    result.Fail("Cannot find this Shell in owning Region!\n");
  else
    others.RemoveUnordered(self);
  SetClassification classification = SetClassification_In;
  Error const classified = region->Classify_Shell(this, &others, &classification);
  if (classified != Error::No_errors)
    result.value = classified;
  else if (classification != SetClassification_In)
    result.Fail("Inner Shell is not inside the boundary of the other Shells in this Region!\n");
  return result.value;
}

Error MeshRegion::Check_Integrity(int level, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  CheckResult result;
  if (compressed_ && !cachedCMeshRegion_)
    result.Fail(CharString::Sprintf("INTERNAL ERROR:  MeshRegion::Check_Integrity:  %s %p is compressed but has no CMeshRegion!\n",
                                    Inquire_Description(), Address(this)));
  EntityList<Shell> shells;
  Inquire_Shells(&shells, nullptr);
  Check_Each(shells, result);
  if (compressed_ && Inquire_Infinite())
    result.Fail("Infinite MeshRegion cannot have CMeshCells!\n");
  // Unlike a sheet or a string, a region checks its compressed form only while it is held
  // compressed.
  if (compressed_ && cachedCMeshRegion_)
    result.Note(MeshCompressedServices::Call_CMeshRegion_Check_Integrity(cachedCMeshRegion_, level, errors));
  if (Entity const* const parent = Inquire_MeshParent())
  {
    ModelSupport const support(Inquire_Model());
    if (support.curved)
    {
      CurvedRegion const* const curved = CurvedRegion::Downcast(parent);
      if (!curved)
        result.Fail(CharString::Sprintf(
          "Within MeshModel supported by CurvedModel, MeshRegion must be supported by a CurvedRegion (vs %s)!\n",
          Description(parent)));
      else if (curved->Inquire_Model() != support.curved)
        result.Fail("Within MeshModel supported by CurvedModel, MeshRegion supported by a CurvedRegion in the wrong "
                    "CurvedModel!\n");
    }
    else if (support.mesh)
    {
      MeshRegion const* const mesh = MeshRegion::Downcast(parent);
      if (!mesh)
        result.Fail(CharString::Sprintf(
          "Within MeshModel supported by MeshModel, MeshRegion must be supported by a MeshRegion (vs %s)!\n",
          Description(parent)));
      else if (mesh->Inquire_Model() != support.mesh)
        result.Fail("Within MeshModel supported by MeshModel, MeshRegion supported by a MeshRegion in the wrong "
                    "MeshModel!\n");
    }
  }
  EntityList<Vertex> owned;
  ComplexTopologyInquirer::Region_Inquire_VerticesByOwningTopologyClassID(this, Region::Static_ClassID(), &owned);
  Check_Each(owned, result);
  return result.value;
}

Error MeshModel::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  CheckResult result;
  result.Note(Internal_Check_Integrity());
  EntityList<Region> regions;
  Inquire_Regions(&regions, nullptr);
  Check_Each(regions, result);
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Check_Each(sheets, result);
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  Check_Each(strings, result);
  // The free vertices own themselves; their check passes them.
  EntityList<Vertex> free;
  ComplexTopologyInquirer::Model_Inquire_VerticesByOwningTopologyClassID(this, Vertex::Static_ClassID(), &free);
  Check_Each(free, result);
  return result.value;
}

} // namespace RQ
