// Shell: class identity, the sheet ring threaded through the sheets' side links, creation,
// the inquiries, the integrity check, the record and the support scan. The sign, the
// enclosed volume and the box are in Shell_Sign.cpp; killing, moving, splitting and
// merging in Shell_Operations.cpp.
#include "rq/topology/Shell.h"

#include <cstdint>

#include "rq/base/CharString.h"
#include "rq/object/EntitySet.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq/topology/Vertex.h"
#include "TopologyLists.h"
#include "TopologyRecord.h"
#include "TopologyRing.h"

namespace RQ
{

// Ties a shell to its region above and its sheets below, and answers inquiries by walking those
// links. The sheets form a ring that starts at sst_p_ and runs through link slots in the sheets
// themselves, one slot per side, so one sheet can sit in the rings of two shells. Low_Add_Sheet
// keeps the ring in shape, Inquire_Sheets walks it, and the other lists build on that walk. The
// integrity check compares those lists with what can be reached face by face. After Read_Native,
// Map_EntityReferences has to run before a link is followed.
RQ_DEFINE_CLASSID(Shell, Topology)

using TopologyLists::Hand_Out;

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
  // Reached for a value outside the enumeration, which can occur because Read_Native casts the
  // stored byte without a range check.
  return "undefined";
}

Entity* Shell::Copy(bool share) const
{
  return Entity::Copy(share);
}

// Null for a shell that is detached from its region.
Model* Shell::Inquire_Model() const
{
  return sr_p_ ? sr_p_->Inquire_Model() : nullptr;
}

// Being outer is a matter of position only: the first shell of the region counts, whatever its
// sign. Op_Create and Op_Merge therefore take care over who stands first.
bool Shell::Inquire_Outer() const
{
  return sr_p_ && sr_p_->rs_p_ == this;
}

// ---- The sheet ring ----

Sheet* Shell::Ring_Next_(Sheet const* sheet) const
{
  if (sheet->sts_p_[0] == this)
    return sheet->sts_next_p_[0];
  // Only the back side can be here. If its link is empty, the walk falls back on the front link.
  return sheet->sts_next_p_[1] ? sheet->sts_next_p_[1] : sheet->sts_next_p_[0];
}

// Returns the slot itself so that Low_Add_Sheet can write through it. The front slot wins when
// both sides are here, in step with Ring_Next_.
Sheet*& Shell::Ring_NextLink_(Sheet* sheet) const
{
  return sheet->sts_p_[0] == this ? sheet->sts_next_p_[0] : sheet->sts_next_p_[1];
}

Sheet*& Shell::Ring_PrevLink_(Sheet* sheet) const
{
  return sheet->sts_p_[0] == this ? sheet->sts_prev_p_[0] : sheet->sts_prev_p_[1];
}

// Puts one side of a sheet into this shell. A sheet stands in the ring once even with both sides
// here, and then uses its front links while the back links are null. The side must have left its
// former shell first, since its links are overwritten.
void Shell::Low_Add_Sheet(Sheet* sheet, bool front)
{
  int const s = front ? 0 : 1;
  int const other = 1 - s;
  if (!sst_p_)
  {
    // The only sheet is its own neighbour, so the ring is closed from the start and later
    // insertions need no special case.
    sheet->sts_prev_p_[s] = sheet;
    sheet->sts_next_p_[s] = sheet;
    sst_p_ = sheet;
  }
  else if (sheet->sts_p_[other] == this)
  {
    // The other side is already here: the sheet keeps its place, through its front links.
    if (front)
    {
      // The sheet was linked through its back slots. Ring_Next_ will look at the front slots once
      // sts_p_[0] is set, so the links move there and the neighbours need no change.
      sheet->sts_prev_p_[0] = sheet->sts_prev_p_[1];
      sheet->sts_next_p_[0] = sheet->sts_next_p_[1];
      sheet->sts_prev_p_[1] = nullptr;
      sheet->sts_next_p_[1] = nullptr;
    }
  }
  else
  {
    Sheet* const first = sst_p_;
    // The new sheet goes in right behind the first one, so adding A, B, C gives the ring A, C, B.
    // The old successor is fetched before the link to it is overwritten; in a ring of one it is
    // the first sheet itself.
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
  // Cleared even when there was no region, so a detached shell has no stale links and a second
  // call does no harm.
  sr_p_ = nullptr;
  sr_prev_p_ = nullptr;
  sr_next_p_ = nullptr;
}

// ---- Creation ----

Error Shell::Op_Create(Region* region, Sign sign)
{
  bool first = false;
  // A positive shell moves to the front of a region whose first shell is not positive, and so
  // becomes the outer one. Behind a positive first shell it is not put first.
  if (sign == SIGN_POSITIVE)
    first = region->rs_p_ && region->rs_p_->Inquire_Sign_() != SIGN_POSITIVE;
  // An unknown sign is not stored, which leaves the cache empty so that Inquire_Sign computes it
  // on demand.
  if (sign != SIGN_UNKNOWN)
  {
    SignData data;
    data.sign = sign;
    s_sign_data_.Assign_Value(data);
  }
  region->Low_Add_Shell(this, first);
  return Error::No_errors;
}

// ---- Inquiries ----

Sheet* Shell::Inquire_AnyOrientedSheet(unsigned char* side) const
{
  *side = sst_p_ && sst_p_->sts_p_[0] != this ? 1 : 0;
  // For an empty shell this is null and the side is 0. When both sides are here, the front is
  // reported.
  return sst_p_;
}

Face* Shell::Inquire_AnyOrientedFace(unsigned char* side) const
{
  Sheet* const sheet = Inquire_AnyOrientedSheet(side);
  return sheet ? sheet->stf_p_ : nullptr;
}

// Lists each sheet once, even with both sides here, starting at sst_p_. A null link ends the walk
// as well as the return to the start.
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

// Lists a sheet once per side that lies here, front before back. A ring of A with both sides and B
// with its back only gives A, A, B with sides 0, 1, 1 and a count of 3.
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
  // With a count given the lists are not touched, so callers that want only the number pass null
  // for both.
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
  Hand_Out(TopologyLists::Concatenate(sheets, &Sheet::Inquire_Faces), faces, count);
}

// Each face takes the side of its sheet. A sheet of 3 faces with both sides here gives 6 entries:
// three with side 0, then the same three with side 1.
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
  Hand_Out(TopologyLists::Concatenate(sheets, &Sheet::Inquire_Loops), loops, count);
}

void Shell::Inquire_Edges(EntityList<Edge>* edges, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Hand_Out(TopologyLists::Gather_FromSheets(sheets, &Sheet::Inquire_Edges), edges, count);
}

void Shell::Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Hand_Out(TopologyLists::Gather_FromSheets(sheets, &Sheet::Inquire_Vertices), vertices, count);
}

void Shell::Inquire_Strings(EntityList<String>* strings, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Hand_Out(TopologyLists::Gather_FromSheets(sheets, &Sheet::Inquire_Strings), strings, count);
}

// ---- Integrity, record and support ----

Error Shell::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  return Error::No_errors;
}

// Problems found here are gathered, not returned at once, so one run logs as many as it can. An
// empty shell only gets a warning at first, but Check_Connectivity_ fails it later unless the
// model counts as compressed.
Error Shell::Internal_Check_Integrity(Region const* region) const
{
  Error result;
  if (!sst_p_)
    ErrorLogger::LogWarning("Shell contains no Sheets!\n");
  // Looks at the cached sign without computing it, so a shell fails if its sign was reset and not
  // asked for since.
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
  // Inquire_OrientedSheets gives side 1 to a ring sheet whose front is not here, without testing
  // the back. A sheet with neither side here is caught by this test.
  for (int i = 0; i < sheets.Size(); i++)
    if (sheets[i]->sts_p_[sides[i] == 0 ? 0 : 1] != this)
    {
      ErrorLogger::LogError("sts_p_ invalid!!\n");
      result = Error::Invalid_topology;
    }
  // The size counts sides, so a single sheet with both sides here also needs a string.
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
  if (Inquire_CompressedModel_())
    return result;
  return Check_Connectivity_(result);
}

// One sheet with compressed faces anywhere in the model is enough, not just in this shell. A
// detached shell or curved topology answers false and so gets the connectivity check.
bool Shell::Inquire_CompressedModel_() const
{
  Model const* const model = Inquire_Model();
  if (!model || Is_CurvedTopology())
    return false;
  EntityList<Sheet> sheets;
  model->Inquire_Sheets(&sheets, nullptr);
  for (int i = 0; i < sheets.Size(); i++)
    if (sheets[i]->Inquire_CompressedFaces_())
      return true;
  return false;
}

// Walks from one oriented face to all that connect with it and requires that the walk covers
// exactly this shell. The earlier result comes back only if everything here passes; a failure here
// replaces it.
Error Shell::Check_Connectivity_(Error result) const
{
  unsigned char side = 0;
  Face const* const face = Inquire_AnyOrientedFace(&side);
  if (!face)
  {
    ErrorLogger::LogError("Shell is empty!\n");
    return Error::Invalid_specification;
  }
  EntityList<Face> faces;
  Array<unsigned char> senses;
  Error const connected = ComplexTopologyInquirer::Face_Inquire_ConnectedOrientedFaces(face, side, &faces, &senses);
  if (connected != Error::No_errors)
    return connected;
  EntityList<Sheet> sheets;
  Array<unsigned char> sides;
  Error const oriented = ComplexTopologyInquirer::OrientedFaces_Inquire_OrientedSheets(&faces, &senses, &sheets, &sides);
  if (oriented != Error::No_errors)
    return oriented;
  int total = 0;
  for (int i = 0; i < sheets.Size(); i++)
  {
    if (sheets[i]->sts_p_[sides[i] == 0 ? 0 : 1] != this)
    {
      ErrorLogger::LogError("Adjacent oriented Sheets do not belong to this Shell!\n");
      return Error::Invalid_specification;
    }
    int count = 0;
    sheets[i]->Inquire_Faces(nullptr, &count);
    total += count;
  }
  // If the sheets reached hold 4 and 3 faces but the walk found only 5, two faces lie on islands
  // that it could not reach.
  if (total != faces.Size())
  {
    ErrorLogger::LogError("Sheet contains multiple islands of Faces!\n");
    return Error::Invalid_specification;
  }
  int own = 0;
  Inquire_OrientedSheets(nullptr, nullptr, &own);
  // Fewer sides reached than owned means that the shell consists of several separate pieces.
  if (sheets.Size() < own)
  {
    ErrorLogger::LogError("Shell does not span the full range of connected oriented Sheets!\n");
    return Error::Invalid_specification;
  }
  return result;
}

// The order of region, next shell, first sheet and sign byte must match Read_Native. The sign is
// written as cached, without computing it.
Error Shell::Write_Native(NativeFileWriter* writer) const
{
  Error const error = TopologyRecord::Write_UIDs(writer, {sr_p_, sr_next_p_, sst_p_});
  if (error != Error::No_errors)
    return error;
  return writer->WriteUInt8(static_cast<unsigned char>(Inquire_Sign_()));
}

Error Shell::Read_Native(NativeFileReader const* reader, Shell* shell)
{
  // Until Map_EntityReferences the members hold the UIDs read.
  Error const read = TopologyRecord::Read_UIDs(reader, &shell->sr_p_, &shell->sr_next_p_, &shell->sst_p_);
  if (read != Error::No_errors)
    return read;
  unsigned char sign = 0;
  Error const error = reader->ReadUInt8(&sign);
  if (error != Error::No_errors)
    return error;
  // A zero byte leaves the cache empty, so the sign is computed when first asked for.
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
  TopologyRecord::Map_Link(mapper, this, "region", &sr_p_);
  mapper->Map_Entity(&sr_prev_p_);
  TopologyRecord::Map_Link(mapper, this, "next in region", &sr_next_p_);
  TopologyRecord::Map_Link(mapper, this, "sheet", &sst_p_);
  return Error::No_errors;
}

// The relation type picks the direction: either down to the sheets, stopping at the first failure,
// or up to the region. A detached shell has nothing to scan upwards and succeeds.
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
