// Sheet: creation and deletion, the face ring and the side links, reversal, the inquiries,
// the box cache, the integrity check, the record and the support scan.
#include "rq/topology/Sheet.h"

#include <cstdint>

#include "rq/base/CharString.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/DeleteEvent.h"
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
#include "rq/topology/Shell.h"
#include "rq/topology/TemporaryString.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/topology/Vertex.h"
#include "TopologyBoxUnion.h"
#include "TopologyLists.h"
#include "TopologyRecord.h"
#include "TopologyRing.h"

namespace RQ
{

// Keeps a sheet as a ring of faces, with its head in stf_p_, held between two shells: index 0 of
// the sts_ arrays is the front side, index 1 the back. Op_Create attaches both sides, Low_Add_Face
// fills the ring, and Op_Kill takes the faces away before it unlinks the sides and deletes the
// object. The inquiries build on the face list from Inquire_Faces. The extent box is cached, and
// Reset_ExtentBox passes a reset on to the regions on either side. After Read_Native the links
// hold UIDs until Map_EntityReferences has run.
RQ_DEFINE_CLASSID(Sheet, Topology)

using TopologyLists::Hand_Out;

Entity* Sheet::Copy(bool share) const
{
  return Entity::Copy(share);
}

// The array or either of its entries may be null: a missing side gets the shell at the head of the
// model's region, or a new shell of unknown sign if that region has none. With {A, null} the front
// goes to A and the back to the region's shell. The model serves just this fallback, so it may be
// null when both shells are given.
Error Sheet::Op_Create(Model* model, Shell** shells)
{
  Shell* sides[2] = {shells ? shells[0] : nullptr, shells ? shells[1] : nullptr};
  if (!sides[0] || !sides[1])
  {
    Region* const region = model ? model->mr_p_ : nullptr;
    if (!region)
      return Error::Invalid_specification;
    Shell* shell = region->rs_p_;
    if (!shell)
    {
      Error const made = Inquire_Factory()->Create_Shell(region, Shell::SIGN_UNKNOWN, &shell);
      if (made != Error::No_errors)
        return made;
    }
    for (Shell*& side : sides)
      if (!side)
        side = shell;
  }
  sides[0]->Low_Add_Sheet(this, true);
  sides[1]->Low_Add_Sheet(this, false);
  return Error::No_errors;
}

// A failed delete event or edge or vertex kill does not stop the work; the last failure is
// returned. A failed shell merge, or a face that stays at the head of the ring, ends it early with
// the sheet still there.
Error Sheet::Op_Kill()
{
  // The model is looked up now because the way to it leads through the front shell, and that link
  // is cleared further down.
  Shell* const front = sts_p_[0];
  Model* const model = front && front->sr_p_ ? front->sr_p_->Inquire_Model() : nullptr;
  Error result = DeleteEvent(this).Broadcast();
  // The sheet is what keeps its two sides apart, so two different shells become one before it
  // goes.
  if (front && sts_p_[1] && front != sts_p_[1])
  {
    Error const merged = front->Op_Merge(sts_p_[1]);
    if (merged != Error::No_errors)
      return merged;
  }
  EntityList<Edge> edges;
  EntityList<Vertex> vertices;
  // The edges and vertices owned by the sheet are found through the sheet, so they are listed
  // while it still has its faces. When the whole model is being killed the lists stay empty and
  // the two loops at the end do nothing.
  if (!Model::Killing_Model())
  {
    ComplexTopologyInquirer::Sheet_Inquire_EdgesByOwningTopologyClassID(this, Sheet::Static_ClassID(), &edges);
    ComplexTopologyInquirer::Sheet_Inquire_VerticesByOwningTopologyClassID(this, Sheet::Static_ClassID(), &vertices);
  }
  while (stf_p_)
  {
    Face* const face = stf_p_;
    Error const killed = face->Op_Kill();
    if (killed != Error::No_errors)
      result = killed;
    // A face that refused to go would come round again for ever: the kill stops there
    // and the sheet stays.
    if (stf_p_ == face)
      return killed != Error::No_errors ? killed : Error(Error::Invalid_topology);
  }
  Low_Remove_From_Shell(true);
  Low_Remove_From_Shell(false);
  // The object is gone after this call. The rest works on locals alone, which is why the lists and
  // the model were fetched beforehand.
  Delete();
  for (int i = 0; i < edges.Size(); i++)
  {
    Error const killed = edges[i]->Op_Kill(false);
    if (killed != Error::No_errors)
      result = killed;
  }
  // The vertices inside the sheet, left to the model as wire vertices by the edge kills.
  for (int i = 0; i < vertices.Size(); i++)
  {
    Error const killed = vertices[i]->Op_Kill();
    if (killed != Error::No_errors)
      result = killed;
  }
  if (model)
    TemporaryString::Model_Flush_TemporaryString(model);
  return result;
}

// Sets the ring links and the face's back pointer, with no event and no box reset. The face must
// already be out of its former sheet, since it has just one pair of ring links.
void Sheet::Low_Add_Face(Face* face)
{
  TopologyRing::Insert(stf_p_, face, &Face::fst_prev_p_, &Face::fst_next_p_);
  face->fst_p_ = this;
}

// Detaches one side; a full removal takes two calls, in either order. If both sides name shell A,
// the first call clears its side without unlinking, so the second finds the sides different and
// takes the sheet out of A's ring.
void Sheet::Low_Remove_From_Shell(bool front)
{
  int const s = front ? 0 : 1;
  Shell* const shell = sts_p_[s];
  if (shell && sts_p_[0] == sts_p_[1])
  {
    // Held by one shell on both sides, the sheet sits in the ring through its front links:
    // taking the front side away hands that place to the back links; taking the back side
    // away unlinks nothing.
    if (front)
    {
      sts_prev_p_[1] = sts_prev_p_[0];
      sts_next_p_[1] = sts_next_p_[0];
    }
  }
  else if (shell && sts_next_p_[s])
  {
    // A sheet that is its own successor was alone in the ring, so the shell is left with no head.
    if (sts_next_p_[s] == this)
      shell->sst_p_ = nullptr;
    else
    {
      // The neighbours' links are asked of the shell because a neighbour may sit in this ring by
      // its front or its back pair. In a ring of A and B, removing A makes prev and next both B,
      // so B ends up linked to itself and becomes the head if A was.
      Sheet* const prev = sts_prev_p_[s];
      Sheet* const next = sts_next_p_[s];
      shell->Ring_NextLink_(prev) = next;
      shell->Ring_PrevLink_(next) = prev;
      if (shell->sst_p_ == this)
        shell->sst_p_ = next;
    }
  }
  sts_p_[s] = nullptr;
  sts_prev_p_[s] = nullptr;
  sts_next_p_[s] = nullptr;
}

Error Sheet::Op_Reverse_Orientation()
{
  Error result;
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  for (int i = 0; i < faces.Size(); i++)
  {
    Error const reversed = faces[i]->Op_Reverse_Orientation();
    if (reversed != Error::No_errors)
      result = reversed;
  }
  // Both shells are copied first because Low_Remove_From_Shell clears the members. From front F
  // and back B the sheet ends with front B and back F; a null side crosses over as null.
  Shell* const front = sts_p_[0];
  Shell* const back = sts_p_[1];
  Low_Remove_From_Shell(true);
  if (back)
    back->Low_Add_Sheet(this, true);
  Low_Remove_From_Shell(false);
  if (front)
    front->Low_Add_Sheet(this, false);
  // A failed event outranks a failed face reversal; among the reversals the last failure is kept.
  Error const changed = ChangeEvent(this).Broadcast();
  return changed != Error::No_errors ? changed : result;
}

// The count is the number of faces found against the rest, set before the merge and the reversals.
// It therefore stands even if one of those fails.
Error Sheet::Op_OrientRelatively_Faces(int* count)
{
  *count = 0;
  EntityList<Face> against;
  Error const found = ComplexTopologyInquirer::Sheet_Inquire_InconsistentlyOrientedFaces(this, &against);
  if (found != Error::No_errors)
    return found;
  *count = against.Size();
  if (against.Size() == 0)
    return Error::No_errors;
  // Turning over some of the faces swaps front and back for those faces alone, so the two sides
  // can no longer belong to different shells. The merge comes before the first reversal.
  if (sts_p_[0] && sts_p_[1] && sts_p_[0] != sts_p_[1])
  {
    Error const merged = sts_p_[0]->Op_Merge(sts_p_[1]);
    if (merged != Error::No_errors)
      return merged;
  }
  return TopologyLists::Each_LastFailure(against, &Face::Op_Reverse_Orientation);
}

// Walks the ring until it comes round to its head; the null test ends the walk on a ring that is
// not closed. An empty sheet gives an empty list and a count of 0. Callers pass null for the
// result they do not want.
void Sheet::Inquire_Faces(EntityList<Face>* faces, int* count) const
{
  EntityList<Face> found;
  if (Face* const first = stf_p_)
  {
    Face* face = first;
    do
    {
      found.Append(face);
      face = face->fst_next_p_;
    } while (face && face != first);
  }
  Hand_Out(found, faces, count);
}

// A loop belongs to one face, so the faces' lists are joined without a search for repeats.
void Sheet::Inquire_Loops(EntityList<Loop>* loops, int* count) const
{
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  Hand_Out(TopologyLists::Concatenate(faces, &Face::Inquire_Loops), loops, count);
}

// Neighbouring faces share edges, so repeats have to be dropped: two triangles with one common
// side give 5 edges, not 6.
void Sheet::Inquire_Edges(EntityList<Edge>* edges, int* count) const
{
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  Hand_Out(TopologyLists::Gather_Distinct(faces, &Face::Inquire_Edges), edges, count);
}

// Repeats are dropped here too: the same two triangles give 4 vertices, not 6.
void Sheet::Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const
{
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  Hand_Out(TopologyLists::Gather_Distinct(faces, &Face::Inquire_Vertices), vertices, count);
}

void Sheet::Inquire_Strings(EntityList<String>* strings, int* count) const
{
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  EntityList<String> found;
  ComplexTopologyInquirer::Edges_Inquire_Strings(&edges, &found);
  Hand_Out(found, strings, count);
}

// The factor is 1 for the front shell, -1 for the back shell and 0 when one shell holds both
// sides, where the two signs cancel. For a null shell or one not on this sheet the result is false
// and `factor` keeps its old value.
bool Sheet::Inquire_ShellFactor(Shell const* shell, double* factor) const
{
  Shell const* const front = sts_p_[0];
  Shell const* const back = sts_p_[1];
  if (shell == nullptr || (shell != front && shell != back))
    return false;
  *factor = front == back ? 0.0 : (shell == front ? 1.0 : -1.0);
  return true;
}

// The box is assigned even when the cached error is set, so callers must look at the result before
// using it.
Error Sheet::Inquire_ExtentBox(IntervalVector3D& box) const
{
  EntityExtentBox const* const cached = st_extent_box_.Value(this);
  box = cached->box;
  return cached->error;
}

EntityExtentBox Sheet::Compute_ExtentBox(Sheet const* sheet)
{
  return sheet->Compute_ExtentBox();
}

EntityExtentBox Sheet::Compute_ExtentBox() const
{
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  TopologyBoxUnion boxes;
  for (int i = 0; i < faces.Size(); i++)
    boxes.Add(faces[i]);
  return boxes.Result();
}

// The reset climbs to the regions if a box was cached here and stops at the sheet otherwise. The
// climb goes through the shells, so it needs the side links in place.
void Sheet::Reset_ExtentBox()
{
  if (!Is_CurvedTopology())
    Reset_ExtentBox_Cached();
  if (!st_extent_box_.Inquire_Value())
    return;
  st_extent_box_.Reset();
  Reset_ExtentBox_Dependents();
}

void Sheet::Reset_ExtentBox_Dependents() const
{
  // The front shell's region, then the back shell's region (each resets the model's box).
  for (Shell const* shell : sts_p_)
    if (shell && shell->sr_p_)
      shell->sr_p_->Reset_ExtentBox();
}

bool Sheet::Inquire_CompressedFaces_() const
{
  return false;
}

void Sheet::Reset_ExtentBox_Cached() {}

// Neither argument is read: the sheet's part in a transform is to drop its cached box.
Error Sheet::Internal_Transform(EntityTransformer*, TransformMatrix const&)
{
  Reset_ExtentBox();
  return Error::No_errors;
}

// The checks go on after an error so that one run can log several; the last error is returned, and
// warnings do not affect it.
Error Sheet::Internal_Check_Integrity(Model const* model) const
{
  Error result;
  Shell const* const front = sts_p_[0];
  Shell const* const back = sts_p_[1];
  if (!front || !back)
  {
    ErrorLogger::LogError("Sheet not connected to a Shell!\n");
    result = Error::Invalid_topology;
  }
  else if (front != back)
  {
    // Accepted quietly are a positive back with a positive or negative front. A positive front
    // with a negative back earns a warning, and the remaining pairs, such as two negative shells
    // or one of unknown sign, are errors.
    Shell::Sign const f = front->Inquire_Sign_();
    Shell::Sign const b = back->Inquire_Sign_();
    bool const positive_front = f == Shell::SIGN_POSITIVE;
    bool const positive_back = b == Shell::SIGN_POSITIVE;
    if (positive_front && b == Shell::SIGN_NEGATIVE)
      ErrorLogger::LogWarning("Sheet points away from infinite Shell and into finite Shell!\n");
    else if (!(positive_back && (positive_front || f == Shell::SIGN_NEGATIVE)))
    {
      ErrorLogger::LogError("Shells adjacent to Sheet have invalid sign combinations!!\n");
      ErrorLogger::LogError(
        CharString::Sprintf("      - Shell on front of Sheet - %s\n", Shell::Sign_Inquire_Description(f)));
      ErrorLogger::LogError(
        CharString::Sprintf("      - Shell on back of Sheet  - %s\n", Shell::Sign_Inquire_Description(b)));
      result = Error::Invalid_topology;
    }
    if (front->sr_p_ == back->sr_p_)
    {
      ErrorLogger::LogError("Sheet adjacent to two different Shells in the same Region!!\n");
      result = Error::Invalid_topology;
    }
  }
  if (front && (!front->sr_p_ || front->sr_p_->Inquire_Model() != model))
  {
    ErrorLogger::LogError("stm_p_ invalid!\n");
    result = Error::Invalid_topology;
  }
  if (Inquire_CompressedFaces_())
    return result;
  if (!stf_p_)
  {
    ErrorLogger::LogWarning("Sheet contains no Faces!\n");
    return result;
  }
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  for (int i = 0; i < faces.Size(); i++)
  {
    Error const checked = faces[i]->Internal_Check_Integrity(this);
    if (checked != Error::No_errors)
      result = checked;
  }
  return result;
}

// The record is the box, then front shell, next in front, back shell, next in back and first face.
// Read_Native takes them in the same order, so the two must change together. The previous links
// are not written.
Error Sheet::Write_Native(NativeFileWriter* writer) const
{
  Error const boxed = TopologyRecord::Write_Box(writer, st_extent_box_.Inquire_Value());
  if (boxed != Error::No_errors)
    return boxed;
  return TopologyRecord::Write_UIDs(writer, {sts_p_[0], sts_next_p_[0], sts_p_[1], sts_next_p_[1], stf_p_});
}

Error Sheet::Read_Native(NativeFileReader const* reader, Sheet* sheet)
{
  Error const boxed = TopologyRecord::Read_Box(reader, sheet->st_extent_box_);
  if (boxed != Error::No_errors)
    return boxed;
  // Until Map_EntityReferences the members hold the UIDs read.
  return TopologyRecord::Read_UIDs(reader, &sheet->sts_p_[0], &sheet->sts_next_p_[0], &sheet->sts_p_[1], &sheet->sts_next_p_[1], &sheet->stf_p_);
}

// The links become usable pointers here, so no ring may be walked before this has run.
Error Sheet::Map_EntityReferences(UIDMapper const* mapper)
{
  TopologyRecord::Map_Link(mapper, this, "front shell", &sts_p_[0]);
  mapper->Map_Entity(&sts_prev_p_[0]);
  TopologyRecord::Map_Link(mapper, this, "next in front shell", &sts_next_p_[0]);
  TopologyRecord::Map_Link(mapper, this, "back shell", &sts_p_[1]);
  mapper->Map_Entity(&sts_prev_p_[1]);
  TopologyRecord::Map_Link(mapper, this, "next in back shell", &sts_next_p_[1]);
  TopologyRecord::Map_Link(mapper, this, "face", &stf_p_);
  return Error::No_errors;
}

// The relation type picks the direction: with one of the tested bits set the strings and faces are
// scanned as parents, otherwise the shells as children. The first failure ends the scan.
Error Sheet::Scan_SupportEntities(EntitySupportScanner* scanner) const
{
  Error status;
  if (scanner->Inquire_RelationType() & 0xF0)
  {
    EntityList<String> strings;
    Inquire_Strings(&strings, nullptr);
    for (int i = 0; i < strings.Size() && status == Error::No_errors; i++)
      status = scanner->Scan_Parent(strings[i]);
    EntityList<Face> faces;
    Inquire_Faces(&faces, nullptr);
    for (int i = 0; i < faces.Size() && status == Error::No_errors; i++)
      status = scanner->Scan_Parent(faces[i]);
    return status;
  }
  if (sts_p_[0])
    status = scanner->Scan_Child(sts_p_[0]);
  if (status == Error::No_errors && sts_p_[1])
    status = scanner->Scan_Child(sts_p_[1]);
  return status;
}

} // namespace RQ
