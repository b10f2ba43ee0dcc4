// Shell: class identity, the sheet ring threaded through the sheets' side links, creation,
// killing, moving sheet sides, splitting and merging, the sign, the enclosed volume, the
// inquiries, the integrity check, the record and the support scan.
#include "rq/topology/Shell.h"

#include <cstdint>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/EntitySet.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/topology/Vertex.h"
#include "TopologyRing.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Shell, Topology)

namespace
{

template<class T>
void Hand_Out(EntityList<T> const& found, EntityList<T>* list, int* count)
{
  if (count)
    *count = found.Size();
  else
    *list = found;
}

// The distinct entities of the sheets' lists, each sheet's list read from its last entry
// to its first, in first-seen order.
template<class T>
void Gather_FromSheets(EntityList<Sheet> const& sheets, void (Sheet::*inquire)(EntityList<T>*, int*) const,
                       EntityList<T>* list, int* count)
{
  EntitySet<T> seen;
  EntityList<T> found;
  for (int i = 0; i < sheets.Size(); i++)
  {
    EntityList<T> ofSheet;
    (sheets[i]->*inquire)(&ofSheet, nullptr);
    for (int k = ofSheet.Size() - 1; k >= 0; k--)
      if (seen.Insert(ofSheet[k]))
        found.Append(ofSheet[k]);
  }
  Hand_Out(found, list, count);
}

} // namespace

char const* Shell::Sign_Inquire_Description(Sign sign)
{
  switch (sign)
  {
    case SIGN_UNKNOWN:
      return "unknown";
    case SIGN_POSITIVE:
      return "positive";
    case SIGN_NEGATIVE:
      return "negative";
    case SIGN_OPEN:
      return "open";
  }
  return "undefined";
}

Entity* Shell::Copy(bool share) const
{
  return Entity::Copy(share);
}

Model* Shell::Inquire_Model() const
{
  return sr_p_ ? sr_p_->Inquire_Model() : nullptr;
}

bool Shell::Inquire_Outer() const
{
  return sr_p_ && sr_p_->rs_p_ == this;
}

// ---- The sheet ring ----

Sheet* Shell::Ring_Next_(Sheet const* sheet) const
{
  if (sheet->sts_p_[0] == this)
    return sheet->sts_next_p_[0];
  return sheet->sts_next_p_[1] ? sheet->sts_next_p_[1] : sheet->sts_next_p_[0];
}

Sheet*& Shell::Ring_NextLink_(Sheet* sheet) const
{
  return sheet->sts_p_[0] == this ? sheet->sts_next_p_[0] : sheet->sts_next_p_[1];
}

Sheet*& Shell::Ring_PrevLink_(Sheet* sheet) const
{
  return sheet->sts_p_[0] == this ? sheet->sts_prev_p_[0] : sheet->sts_prev_p_[1];
}

void Shell::Low_Add_Sheet(Sheet* sheet, bool front)
{
  int const s = front ? 0 : 1;
  int const other = 1 - s;
  if (!sst_p_)
  {
    sheet->sts_prev_p_[s] = sheet;
    sheet->sts_next_p_[s] = sheet;
    sst_p_ = sheet;
  }
  else if (sheet->sts_p_[other] == this)
  {
    // The other side is already here: the sheet keeps its place, through its front links.
    if (front)
    {
      sheet->sts_prev_p_[0] = sheet->sts_prev_p_[1];
      sheet->sts_next_p_[0] = sheet->sts_next_p_[1];
      sheet->sts_prev_p_[1] = nullptr;
      sheet->sts_next_p_[1] = nullptr;
    }
  }
  else
  {
    Sheet* const first = sst_p_;
    Sheet* const next = Ring_Next_(first);
    sheet->sts_prev_p_[s] = first;
    Ring_NextLink_(first) = sheet;
    sheet->sts_next_p_[s] = next;
    Ring_PrevLink_(next) = sheet;
  }
  sheet->sts_p_[s] = this;
}

void Shell::Low_Remove_From_Region()
{
  if (sr_p_)
    TopologyRing::Remove(sr_p_->rs_p_, this, &Shell::sr_prev_p_, &Shell::sr_next_p_);
  sr_p_ = nullptr;
  sr_prev_p_ = nullptr;
  sr_next_p_ = nullptr;
}

// ---- Creation and the sign ----

Error Shell::Op_Create(Region* region, Sign sign)
{
  bool first = false;
  if (sign == SIGN_POSITIVE)
    first = region->rs_p_ && region->rs_p_->Inquire_Sign_() != SIGN_POSITIVE;
  if (sign != SIGN_UNKNOWN)
  {
    SignData data;
    data.sign = sign;
    s_sign_data_.Assign_Value(data);
  }
  region->Low_Add_Shell(this, first);
  return Error::No_errors;
}

Shell::Sign Shell::Inquire_Sign_() const
{
  SignData const* const data = s_sign_data_.Inquire_Value();
  return data ? data->sign : SIGN_UNKNOWN;
}

Error Shell::Inquire_Sign(Sign* sign) const
{
  SignData const* const data = s_sign_data_.Value(this);
  *sign = data->sign;
  return data->status;
}

void Shell::Reset_Sign()
{
  s_sign_data_.Reset();
}

Shell::SignData Shell::Compute_SignData(Shell const* shell)
{
  SignData data;
  data.status = shell->Compute_Sign_(&data.sign, false);
  return data;
}

void Shell::Inquire_NeighborShells_(EntityList<Shell>* neighbours) const
{
  EntityList<Sheet> sheets;
  Array<unsigned char> sides;
  Inquire_OrientedSheets(&sheets, &sides, nullptr);
  EntitySet<Shell> seen;
  neighbours->Clear();
  for (int i = 0; i < sheets.Size(); i++)
  {
    // Across a sheet held by its back side lies its front shell, and the other way round.
    Shell* const across = sheets[i]->sts_p_[sides[i] == 1 ? 0 : 1];
    if (across && across != this && seen.Insert(across))
      neighbours->Append(across);
  }
}

void Shell::Inquire_VolumeEnclosingOrientedSheets_(EntityList<Sheet>* sheets, Array<unsigned char>* sides) const
{
  Inquire_OrientedSheets(sheets, sides, nullptr);
  for (int i = sheets->Size() - 1; i >= 0; i--)
    if ((*sheets)[i]->sts_p_[0] == (*sheets)[i]->sts_p_[1])
    {
      sheets->RemoveUnordered(i);
      sides->RemoveUnordered(i);
    }
}

Error Shell::Compute_Sign_(Sign* sign, bool sheetSideIndicatesSign) const
{
  *sign = SIGN_OPEN;
  if (sheetSideIndicatesSign)
  {
    EntityList<Sheet> sheets;
    Array<unsigned char> sides;
    Inquire_OrientedSheets(&sheets, &sides, nullptr);
    if (sheets.Size() == 0)
      return Error::No_errors;
    bool differ = false;
    for (int i = 1; i < sides.Size(); i++)
      if (sides[i] != sides[0])
      {
        ErrorLogger::LogWarning("Shell::Compute_Sign:  sheetSideIndicatesSign, but Sheet orientations do not match!\n");
        differ = true;
      }
    if (!differ)
    {
      *sign = sides[0] == 1 ? SIGN_POSITIVE : SIGN_NEGATIVE;
      return Error::No_errors;
    }
  }
  // Neighbour rule: every other shell of the model lies across this one.
  EntityList<Shell> neighbours;
  Inquire_NeighborShells_(&neighbours);
  int shells = 0;
  if (Model const* const model = Inquire_Model())
    model->Inquire_Shells(nullptr, &shells);
  if (shells - 1 == neighbours.Size() && neighbours.Size() >= 1)
  {
    Sign const common = neighbours[0]->Inquire_Sign_();
    bool same = common == SIGN_POSITIVE || common == SIGN_NEGATIVE;
    for (int i = 1; same && i < neighbours.Size(); i++)
      same = neighbours[i]->Inquire_Sign_() == common;
    if (same)
    {
      *sign = common == SIGN_POSITIVE ? SIGN_NEGATIVE : SIGN_POSITIVE;
      return Error::No_errors;
    }
  }
  // Volume rule.
  MassProperties properties;
  Error const status = Compute_MassProperties(1.0, MassProperties::Volume, 0.05, true, &properties);
  double const volume = properties.volume;
  double const large = Tolerance::LargeSamePoint_;
  double const threshold = large * large * large;
  if (volume < 0.0 && -volume > threshold)
    *sign = SIGN_NEGATIVE;
  else if (volume > threshold)
    *sign = SIGN_POSITIVE;
  return status;
}

// ---- Mass properties and the box ----

Error Shell::Compute_MassProperties(double density, int what, double tolerance, bool perPart,
                                    MassProperties* properties) const
{
  *properties = MassProperties();
  EntityList<Sheet> sheets;
  Array<unsigned char> sides;
  Inquire_VolumeEnclosingOrientedSheets_(&sheets, &sides);
  if (sheets.Size() == 0)
    return Error::No_errors;
  IntervalVector3D box = IntervalVector3D::Invalid();
  Error const boxed = Inquire_RegionExtentBox_(box);
  if (boxed != Error::No_errors)
    return boxed;
  Vector3D const reference = box.Midpoint();
  int total = 0;
  for (int i = 0; i < sheets.Size(); i++)
  {
    int faces = 0;
    sheets[i]->Inquire_Faces(nullptr, &faces);
    total += faces;
  }
  Error result;
  for (int i = 0; i < sheets.Size(); i++)
  {
    double share = tolerance;
    if (!perPart)
    {
      int faces = 0;
      sheets[i]->Inquire_Faces(nullptr, &faces);
      share = total > 0 ? tolerance * faces / total : tolerance;
    }
    MassProperties part;
    Error const computed = sheets[i]->Compute_MassProperties(density, what, share, perPart, &part, false, &reference,
                                                             sides[i] == 0 ? 1 : 0);
    properties->Add(&part, what);
    if (computed != Error::No_errors)
      result = computed;
  }
  if (result != Error::No_errors)
    ErrorLogger::LogWarning(CharString::Sprintf(
      "Shell::Compute_MassProperties:  Unable to accurately compute integral for %s\n", Inquire_Description()));
  return result;
}

Error Shell::Inquire_RegionExtentBox_(IntervalVector3D& box) const
{
  // The region's box: the union of its shells' boxes (regions cache none of their own
  // yet). A detached shell stands for itself.
  if (!sr_p_)
    return Inquire_ExtentBox(box);
  EntityList<Shell> shells;
  sr_p_->Inquire_Shells(&shells, nullptr);
  box = IntervalVector3D::Invalid();
  bool counted = false;
  Error status;
  for (int i = 0; i < shells.Size(); i++)
  {
    IntervalVector3D part = IntervalVector3D::Invalid();
    Error const error = shells[i]->Inquire_ExtentBox(part);
    if (error != Error::No_errors)
      status = error;
    if (!part.Valid())
      continue;
    if (counted)
      box.Unite(part);
    else
      box = part;
    counted = true;
  }
  if (!counted && status == Error::No_errors)
    status = Error::No_extents;
  return status;
}

Error Shell::Inquire_ExtentBox(IntervalVector3D& box) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  box = IntervalVector3D::Invalid();
  bool counted = false;
  Error status;
  for (int i = 0; i < sheets.Size(); i++)
  {
    IntervalVector3D part = IntervalVector3D::Invalid();
    Error const error = sheets[i]->Inquire_ExtentBox(part);
    if (error != Error::No_errors)
      status = error;
    if (!part.Valid())
      continue;
    if (counted)
      box.Unite(part);
    else
      box = part;
    counted = true;
  }
  if (!counted)
  {
    box = IntervalVector3D::Invalid();
    if (status == Error::No_errors)
      status = Error::No_extents;
  }
  return status;
}

// ---- Inquiries ----

Sheet* Shell::Inquire_AnyOrientedSheet(unsigned char* side) const
{
  *side = sst_p_ && sst_p_->sts_p_[0] != this ? 1 : 0;
  return sst_p_;
}

Face* Shell::Inquire_AnyOrientedFace(unsigned char* side) const
{
  Sheet* const sheet = Inquire_AnyOrientedSheet(side);
  return sheet ? sheet->stf_p_ : nullptr;
}

void Shell::Inquire_Sheets(EntityList<Sheet>* sheets, int* count) const
{
  EntityList<Sheet> found;
  if (Sheet* const first = sst_p_)
  {
    Sheet* sheet = first;
    do
    {
      found.Append(sheet);
      sheet = Ring_Next_(sheet);
    } while (sheet && sheet != first);
  }
  Hand_Out(found, sheets, count);
}

void Shell::Inquire_OrientedSheets(EntityList<Sheet>* sheets, Array<unsigned char>* sides, int* count) const
{
  EntityList<Sheet> ring;
  Inquire_Sheets(&ring, nullptr);
  EntityList<Sheet> found;
  Array<unsigned char> bytes;
  for (int i = 0; i < ring.Size(); i++)
  {
    Sheet* const sheet = ring[i];
    bool const both = sheet->sts_p_[0] == this && sheet->sts_p_[1] == this;
    found.Append(sheet);
    bytes.Append(sheet->sts_p_[0] != this ? 1 : 0);
    if (both)
    {
      found.Append(sheet);
      bytes.Append(1);
    }
  }
  if (count)
  {
    *count = found.Size();
    return;
  }
  *sheets = found;
  *sides = bytes;
}

void Shell::Inquire_Faces(EntityList<Face>* faces, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  EntityList<Face> found;
  for (int i = 0; i < sheets.Size(); i++)
  {
    EntityList<Face> ofSheet;
    sheets[i]->Inquire_Faces(&ofSheet, nullptr);
    for (int k = 0; k < ofSheet.Size(); k++)
      found.Append(ofSheet[k]);
  }
  Hand_Out(found, faces, count);
}

void Shell::Inquire_OrientedFaces(EntityList<Face>* faces, Array<unsigned char>* sides, int* count) const
{
  EntityList<Sheet> sheets;
  Array<unsigned char> sheetSides;
  Inquire_OrientedSheets(&sheets, &sheetSides, nullptr);
  EntityList<Face> found;
  Array<unsigned char> bytes;
  for (int i = 0; i < sheets.Size(); i++)
  {
    EntityList<Face> ofSheet;
    sheets[i]->Inquire_Faces(&ofSheet, nullptr);
    for (int k = 0; k < ofSheet.Size(); k++)
    {
      found.Append(ofSheet[k]);
      bytes.Append(sheetSides[i]);
    }
  }
  if (count)
  {
    *count = found.Size();
    return;
  }
  *faces = found;
  *sides = bytes;
}

void Shell::Inquire_Loops(EntityList<Loop>* loops, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  EntityList<Loop> found;
  for (int i = 0; i < sheets.Size(); i++)
  {
    EntityList<Loop> ofSheet;
    sheets[i]->Inquire_Loops(&ofSheet, nullptr);
    for (int k = 0; k < ofSheet.Size(); k++)
      found.Append(ofSheet[k]);
  }
  Hand_Out(found, loops, count);
}

void Shell::Inquire_Edges(EntityList<Edge>* edges, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Gather_FromSheets(sheets, &Sheet::Inquire_Edges, edges, count);
}

void Shell::Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Gather_FromSheets(sheets, &Sheet::Inquire_Vertices, vertices, count);
}

void Shell::Inquire_Strings(EntityList<String>* strings, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Gather_FromSheets(sheets, &Sheet::Inquire_Strings, strings, count);
}

// ---- Killing, moving, splitting and merging ----

Error Shell::Op_Kill()
{
  Error result = DeleteEvent(this).Broadcast();
  unsigned char side = 0;
  while (Sheet* const sheet = Inquire_AnyOrientedSheet(&side))
  {
    if (side == 1 && sheet->sts_p_[0] && sheet->sts_p_[0] != this)
    {
      // Both sides onto this shell, so that killing the sheet merges nothing.
      sheet->Low_Remove_From_Shell(true);
      Low_Add_Sheet(sheet, true);
    }
    Error const killed = sheet->Op_Kill();
    if (killed != Error::No_errors)
      result = killed;
    // A sheet that refused to go (its shells could not be merged) would come round again
    // for ever: the kill stops there and the shell stays.
    if (sst_p_ == sheet)
      return killed != Error::No_errors ? killed : Error(Error::Invalid_topology);
  }
  Low_Remove_From_Region();
  Delete();
  return result;
}

Error Shell::Op_Transfer_OrientedSheets(EntityList<Sheet> const* sheets, Array<unsigned char> const* sides)
{
  if (sheets->Size() == 0)
    return Error::No_errors;
  Shell* const source = (*sheets)[0]->sts_p_[(*sides)[0] == 0 ? 0 : 1];
  for (int i = 1; i < sheets->Size(); i++)
    if ((*sheets)[i]->sts_p_[(*sides)[i] == 0 ? 0 : 1] != source)
    {
      ErrorLogger::LogError("Shell::Op_Transfer_OrientedSheets:  Oriented Sheets in different Shells!\n");
      return Error::Invalid_specification;
    }
  for (int i = 0; i < sheets->Size(); i++)
  {
    bool const front = (*sides)[i] == 0;
    (*sheets)[i]->Low_Remove_From_Shell(front);
    Low_Add_Sheet((*sheets)[i], front);
  }
  if (source && source != this && !source->sst_p_)
    return source->Op_Kill();
  return Error::No_errors;
}

Error Shell::Op_Split(EntityList<Sheet> const* sheets, Array<unsigned char> const* sides, Shell** made)
{
  *made = nullptr;
  Shell* shell = nullptr;
  // The new shell goes at the end of this shell's region, without a sign.
  Error const created = Inquire_Factory()->Create_Shell(sr_p_, SIGN_UNKNOWN, &shell);
  if (created != Error::No_errors)
    return created;
  *made = shell;
  Error const moved = shell->Op_Transfer_OrientedSheets(sheets, sides);
  if (moved != Error::No_errors)
    return moved;
  Reset_Sign();
  Error const split = SplitEvent(this, shell).Broadcast();
  if (split != Error::No_errors)
    return split;
  return Error::No_errors;
}

Error Shell::Op_Merge(Shell* other)
{
  Region* const region = sr_p_;
  Region* const otherRegion = other->sr_p_;
  Model* const model = Inquire_Model();
  if (!region || !otherRegion || model != other->Inquire_Model())
  {
    ErrorLogger::LogError("Shell::Op_Merge:  Shells in different Models!\n");
    return Error::Invalid_specification;
  }
  if (!Model::Killing_Model())
  {
    Error const merged = MergeEvent(this, other).Broadcast();
    if (merged != Error::No_errors)
      return merged;
  }
  Reset_Sign();
  bool takeFirst = false;
  Error regionResult;
  if (region == otherRegion)
    takeFirst = region->rs_p_ == other;
  else
    regionResult = Merge_Regions_(other);
  EntityList<Sheet> sheets;
  Array<unsigned char> sides;
  other->Inquire_OrientedSheets(&sheets, &sides, nullptr);
  Error const moved = Op_Transfer_OrientedSheets(&sheets, &sides);
  if (takeFirst && sr_p_)
  {
    Region* const home = sr_p_;
    Low_Remove_From_Region();
    home->Low_Add_Shell(this, true);
  }
  return moved != Error::No_errors ? moved : regionResult;
}

Error Shell::Merge_Regions_(Shell* other)
{
  Region* const region = sr_p_;
  Region* const otherRegion = other->sr_p_;
  Model* const model = region->Inquire_Model();
  bool const otherFirst = model && model->mr_p_ == otherRegion;
  Region* const survivor = otherFirst ? otherRegion : region;
  Region* const absorbed = otherFirst ? region : otherRegion;
  if (!Model::Killing_Model())
  {
    Error const merged = MergeEvent(survivor, absorbed).Broadcast();
    if (merged != Error::No_errors)
      return merged;
  }
  while (Shell* const shell = absorbed->rs_p_)
  {
    shell->Low_Remove_From_Region();
    survivor->Low_Add_Shell(shell, false);
  }
  // The absorbed region is empty now and leaves the model.
  Error const deleted = DeleteEvent(absorbed).Broadcast();
  if (model)
    TopologyRing::Remove(model->mr_p_, absorbed, &Region::rm_prev_p_, &Region::rm_next_p_);
  absorbed->rm_p_ = nullptr;
  absorbed->Delete();
  return deleted;
}

Error Shell::Op_OrientedCoedge_Merge_Shells(Coedge const* coedge, unsigned char side, bool resetSigns, int* merges)
{
  *merges = 0;
  Face* const face = coedge->Inquire_Face();
  Sheet* const sheet = face->fst_p_;
  Face* adjacent = nullptr;
  unsigned char adjacentSide = 0;
  Error const found =
    ComplexTopologyInquirer::OrientedFace_Inquire_AdjacentSheetFaceAroundEdge(face, side, coedge, &adjacent, &adjacentSide);
  if (found != Error::No_errors)
    return found;
  Sheet* const other = adjacent->fst_p_;
  if (other == sheet && adjacentSide == side && !resetSigns)
    return Error::No_errors;
  Shell* const a = sheet->sts_p_[side == 0 ? 0 : 1];
  Shell* const b = other->sts_p_[adjacentSide == 0 ? 0 : 1];
  if (resetSigns)
  {
    a->Reset_Sign();
    b->Reset_Sign();
  }
  if (a == b)
    return Error::No_errors;
  Error const merged = side == 1 ? b->Op_Merge(a) : a->Op_Merge(b);
  if (merged != Error::No_errors)
    return merged;
  *merges = 1;
  return Error::No_errors;
}

Error Shell::Op_Loop_Merge_Shells(Loop const* loop, bool resetSigns, int* merges)
{
  *merges = 0;
  if (loop->Inquire_Singular())
    return Error::No_errors;
  EntityList<Coedge> coedges;
  loop->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
    for (unsigned char side = 0; side < 2; side++)
    {
      int count = 0;
      Error const merged = Op_OrientedCoedge_Merge_Shells(coedges[i], side, resetSigns, &count);
      *merges += count;
      if (merged != Error::No_errors)
        return merged;
    }
  return Error::No_errors;
}

Error Shell::Op_Edge_Merge_Shells(Edge const* edge, bool resetSigns, int* merges)
{
  *merges = 0;
  // A wire edge has no first coedge.
  if (!edge->Inquire_FirstCoedge())
    return Error::No_errors;
  EntityList<Coedge> coedges;
  edge->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    int count = 0;
    Error const merged =
      Op_OrientedCoedge_Merge_Shells(coedges[i], coedges[i]->Inquire_Orientation(), resetSigns, &count);
    *merges += count;
    if (merged != Error::No_errors)
      return merged;
  }
  return Error::No_errors;
}

// ---- Integrity, record and support ----

Error Shell::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  return Error::No_errors;
}

Error Shell::Internal_Check_Integrity(Region const* region) const
{
  Error result;
  if (!sst_p_)
    ErrorLogger::LogWarning("Shell contains no Sheets!\n");
  if (Inquire_Sign_() == SIGN_UNKNOWN)
  {
    ErrorLogger::LogError("Shell has SIGN_UNKNOWN!\n");
    result = Error::Invalid_topology;
  }
  if (region != sr_p_)
  {
    ErrorLogger::LogError("sr_p_ invalid!\n");
    result = Error::Invalid_topology;
  }
  EntityList<Sheet> sheets;
  Array<unsigned char> sides;
  Inquire_OrientedSheets(&sheets, &sides, nullptr);
  for (int i = 0; i < sheets.Size(); i++)
    if (sheets[i]->sts_p_[sides[i] == 0 ? 0 : 1] != this)
    {
      ErrorLogger::LogError("sts_p_ invalid!!\n");
      result = Error::Invalid_topology;
    }
  if (sheets.Size() >= 2)
  {
    int strings = 0;
    Inquire_Strings(nullptr, &strings);
    if (strings == 0)
    {
      ErrorLogger::LogError(
        CharString::Sprintf("%s with %d Sheets has 0 Strings!!\n", Inquire_Description(), sheets.Size()));
      result = Error::Invalid_topology;
    }
  }
  return result;
}

Error Shell::Write_Native(NativeFileWriter* writer) const
{
  Entity const* const fields[] = {sr_p_, sr_next_p_, sst_p_};
  for (Entity const* field : fields)
  {
    Error const error = writer->WriteEntityUID(field);
    if (error != Error::No_errors)
      return error;
  }
  return writer->WriteUInt8(static_cast<unsigned char>(Inquire_Sign_()));
}

Error Shell::Read_Native(NativeFileReader const* reader, Shell* shell)
{
  // Until Map_EntityReferences the members hold the UIDs read.
  Entity** const fields[] = {reinterpret_cast<Entity**>(&shell->sr_p_), reinterpret_cast<Entity**>(&shell->sr_next_p_),
                             reinterpret_cast<Entity**>(&shell->sst_p_)};
  for (Entity** field : fields)
  {
    unsigned long uid = 0;
    Error const error = reader->ReadEntityUID(&uid);
    *field = reinterpret_cast<Entity*>(static_cast<std::uintptr_t>(uid));
    if (error != Error::No_errors)
      return error;
  }
  unsigned char sign = 0;
  Error const error = reader->ReadUInt8(&sign);
  if (error != Error::No_errors)
    return error;
  if (sign != 0)
  {
    SignData data;
    data.sign = static_cast<Sign>(sign);
    shell->s_sign_data_.Assign_Value(data);
  }
  return Error::No_errors;
}

Error Shell::Map_EntityReferences(UIDMapper const* mapper)
{
  mapper->Map_Entity(&sr_p_);
  mapper->Map_Entity(&sr_prev_p_);
  mapper->Map_Entity(&sr_next_p_);
  mapper->Map_Entity(&sst_p_);
  return Error::No_errors;
}

Error Shell::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  if (scanner->Inquire_RelationType() & 0xF0)
  {
    EntityList<Sheet> sheets;
    Inquire_Sheets(&sheets, nullptr);
    Error status;
    for (int i = 0; i < sheets.Size() && status == Error::No_errors; i++)
      status = scanner->Scan_Parent(sheets[i]);
    return status;
  }
  return sr_p_ ? scanner->Scan_Child(sr_p_) : Error(Error::No_errors);
}

} // namespace RQ
