// Region: class identity, the shell ring, the inquiries, the extent box, the record, the
// support scan and the integrity check.
#include "rq/topology/Region.h"

#include <cstdint>

#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Face.h"
#include "rq/topology/Model.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "TopologyBoxUnion.h"
#include "TopologyLists.h"
#include "TopologyRecord.h"
#include "TopologyRing.h"

namespace RQ
{

// Holds a region as the head of a ring of shells and answers queries by walking that ring. Sheets
// come from the shells, and faces, loops, edges, vertices and strings come from those sheets. The
// extent box is kept in a cache, is built from the shells' boxes, and is dropped by a reset that
// passes up to the model. Saved records carry links as UIDs, so Map_EntityReferences has to run
// after Read_Native before a link is followed. The low-level calls at the end relink the rings and
// leave the checks to their callers.
RQ_DEFINE_CLASSID(Region, Topology)

using TopologyLists::Hand_Out;

Region::Region() = default;

Entity* Region::Copy(bool share) const
{
  return Entity::Copy(share);
}

// The list is a snapshot taken in ring order from rs_p_, so entry 0 is the region's first shell.
// Callers such as Op_Merge rely on this to move shells while they loop.
void Region::Inquire_Shells(EntityList<Shell>* shells, int* count) const
{
  EntityList<Shell> found;
  TopologyLists::Walk_Ring(rs_p_, &Shell::sr_next_p_, [&](Shell* shell) { found.Append(shell); });
  Hand_Out(found, shells, count);
}

void Region::Inquire_Sheets(EntityList<Sheet>* sheets, int* count) const
{
  EntityList<Sheet> found;
  TopologyLists::Walk_Ring(rs_p_, &Shell::sr_next_p_, [&](Shell* shell) {
    EntityList<Sheet> ofShell;
    shell->Inquire_Sheets(&ofShell, nullptr);
    found += ofShell;
  });
  Hand_Out(found, sheets, count);
}

void Region::Inquire_OrientedSheets(EntityList<Sheet>* sheets, Array<unsigned char>* sides, int* count) const
{
  EntityList<Sheet> found;
  Array<unsigned char> bytes;
  TopologyLists::Walk_Ring(rs_p_, &Shell::sr_next_p_, [&](Shell* shell) {
    EntityList<Sheet> ofShell;
    Array<unsigned char> ofSides;
    shell->Inquire_OrientedSheets(&ofShell, &ofSides, nullptr);
    // Both lists grow in the same step, because a side byte is matched to its sheet only by its
    // index.
    found += ofShell;
    bytes += ofSides;
  });
  // A caller that passes count gets the number alone; sheets and sides are left untouched. Without
  // count, sheets must not be null, while sides may be.
  if (count)
  {
    *count = found.Size();
    return;
  }
  *sheets = found;
  if (sides)
    *sides = bytes;
}

void Region::Inquire_Faces(EntityList<Face>* faces, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Hand_Out(TopologyLists::Concatenate(sheets, &Sheet::Inquire_Faces), faces, count);
}

void Region::Inquire_Loops(EntityList<Loop>* loops, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Hand_Out(TopologyLists::Concatenate(sheets, &Sheet::Inquire_Loops), loops, count);
}

void Region::Inquire_Edges(EntityList<Edge>* edges, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  // Edges, vertices and strings go through Gather_FromSheets, unlike faces and loops, which are
  // simply joined sheet after sheet.
  Hand_Out(TopologyLists::Gather_FromSheets(sheets, &Sheet::Inquire_Edges), edges, count);
}

void Region::Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Hand_Out(TopologyLists::Gather_FromSheets(sheets, &Sheet::Inquire_Vertices), vertices, count);
}

void Region::Inquire_Strings(EntityList<String>* strings, int* count) const
{
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  Hand_Out(TopologyLists::Gather_FromSheets(sheets, &Sheet::Inquire_Strings), strings, count);
}

// The error is cached together with the box, so a failed computation keeps reporting its error
// until the box is reset. The box is written even then, so check the status before using it.
Error Region::Inquire_ExtentBox(IntervalVector3D& box) const
{
  EntityExtentBox const* const cached = r_extent_box_.Value(this);
  box = cached->box;
  return cached->error;
}

EntityExtentBox Region::Compute_ExtentBox(Region const* region)
{
  return region->Compute_ExtentBox();
}

EntityExtentBox Region::Compute_ExtentBox() const
{
  TopologyBoxUnion boxes;
  TopologyLists::Walk_Ring(rs_p_, &Shell::sr_next_p_, [&](Shell* shell) { boxes.Add(shell); });
  return boxes.Result();
}

void Region::Reset_ExtentBox()
{
  // With no cached box the call ends here and the model is not told. This assumes that nothing
  // above still holds a box built from this one.
  if (!r_extent_box_.Inquire_Value())
    return;
  r_extent_box_.Reset();
  Reset_ExtentBox_Dependents();
}

// Reports no cells for any region, so in Op_Separate a region left without shells has nothing else
// to keep it alive.
bool Region::Inquire_CompressedCells_(int* cells) const
{
  *cells = 0;
  return false;
}

void Region::Reset_ExtentBox_Dependents() const
{
  if (rm_p_)
    rm_p_->Reset_ExtentBox();
}

// The region stores no coordinates of its own here, so neither argument is used and only the
// cached box has to go.
Error Region::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  Reset_ExtentBox();
  return Error::No_errors;
}

// The order is box, model, next region, first shell, infinite flag. Read_Native reads the same
// order, so a change to one needs the same change in the other.
Error Region::Write_Native(NativeFileWriter* writer) const
{
  Error const boxed = TopologyRecord::Write_Box(writer, r_extent_box_.Inquire_Value());
  if (boxed != Error::No_errors)
    return boxed;
  Error const error = TopologyRecord::Write_UIDs(writer, {rm_p_, rm_next_p_, rs_p_});
  if (error != Error::No_errors)
    return error;
  return writer->WriteBoolean(r_infinite_);
}

Error Region::Read_Native(NativeFileReader const* reader, Region* region)
{
  Error const boxed = TopologyRecord::Read_Box(reader, region->r_extent_box_);
  if (boxed != Error::No_errors)
    return boxed;
  // Until Map_EntityReferences the members hold the UIDs read.
  Error const error = TopologyRecord::Read_UIDs(reader, &region->rm_p_, &region->rm_next_p_, &region->rs_p_);
  if (error != Error::No_errors)
    return error;
  return reader->ReadBoolean(&region->r_infinite_);
}

Error Region::Map_EntityReferences(UIDMapper const* mapper)
{
  TopologyRecord::Map_Link(mapper, this, "model", &rm_p_);
  mapper->Map_Entity(&rm_prev_p_);
  TopologyRecord::Map_Link(mapper, this, "next in model", &rm_next_p_);
  TopologyRecord::Map_Link(mapper, this, "shell", &rs_p_);
  return Error::No_errors;
}

Error Region::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  // A relation type with a bit of 0xF0 set leads to the shells and stops at the first failure.
  // Otherwise the scan goes to the model, and a region without a model succeeds with nothing
  // scanned.
  if (scanner->Inquire_RelationType() & 0xF0)
  {
    EntityList<Shell> shells;
    Inquire_Shells(&shells, nullptr);
    Error status;
    for (int i = 0; i < shells.Size() && status == Error::No_errors; i++)
      status = scanner->Scan_Parent(shells[i], false, false);
    return status;
  }
  return rm_p_ ? scanner->Scan_Child(rm_p_) : Error(Error::No_errors);
}

// Every shell is checked even after a failure, and the last failure is kept. A wrong model link is
// tested last and overrides it with Invalid_topology. A missing shell is an error in a finite
// region but only a warning in an infinite one.
Error Region::Internal_Check_Integrity(Model const* model) const
{
  Error result;
  if (rs_p_)
  {
    EntityList<Shell> shells;
    Inquire_Shells(&shells, nullptr);
    for (int i = 0; i < shells.Size(); i++)
    {
      Error const checked = shells[i]->Internal_Check_Integrity(this);
      if (checked != Error::No_errors)
        result = checked;
    }
    if (r_infinite_ && shells.Size() > 1)
      ErrorLogger::LogWarning("infinite Region with more than one Shell!\n");
  }
  else if (r_infinite_)
    ErrorLogger::LogWarning("rs_p_ NULL in infinite Region!\n");
  else
  {
    ErrorLogger::LogError("rs_p_ NULL in finite Region!\n");
    result = Error::Invalid_topology;
  }
  if (model != rm_p_)
  {
    ErrorLogger::LogError("rm_p_ invalid!\n");
    return Error::Invalid_topology;
  }
  return result;
}

// The shell must already be out of its former region's ring, since its links and its owner are
// overwritten here. With first set, the ring keeps its order and only the entry point moves.
void Region::Low_Add_Shell(Shell* shell, bool first)
{
  TopologyRing::Insert(rs_p_, shell, &Shell::sr_prev_p_, &Shell::sr_next_p_);
  if (first)
    rs_p_ = shell;
  shell->sr_p_ = this;
}

void Region::Low_Remove_From_Model()
{
  // Without a model there is no ring to leave, and only the links are cleared.
  if (rm_p_)
    TopologyRing::Remove(rm_p_->mr_p_, this, &Region::rm_prev_p_, &Region::rm_next_p_);
  rm_p_ = nullptr;
  rm_prev_p_ = nullptr;
  rm_next_p_ = nullptr;
}

} // namespace RQ
