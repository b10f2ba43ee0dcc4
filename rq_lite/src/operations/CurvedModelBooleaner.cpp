// CurvedModelBooleaner: the Boolean of two curved models (imprint, trim, reverse, merge,
// glue, finish) on working copies of both, and its failure path. The gluing along the
// imprinted edges is in CurvedModelBooleaner_Glue.cpp, the search for faces that overlap
// on one surface (which says why a Boolean failed) in CurvedModelBooleaner_Overlap.cpp.
#include "rq/operations/CurvedModelBooleaner.h"

#include "CurvedModelBooleanerGlue.h"
#include "CurvedModelBooleanerOverlap.h"
#include "CurvedModelBooleanerSides.h"
#include <algorithm>
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/MassProperties.h"
#include "rq/base/Tolerance.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedOperationsServices.h"
#include "rq/curves/Geometry.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntityReferenceList.h"
#include "rq/object/EntitySetMarker.h"
#include "rq/object/ErrorLogger.h"
#include "rq/operations/CurvedFaceImprinter.h"

using RQ::BooleanOp;
using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::CurvedOperationsServices;
using RQ::Entity;
using RQ::EntityList;
using RQ::EntityMapper;
using RQ::EntityReference;
using RQ::EntityReferenceList;
using RQ::Error;
using RQ::Geometry;

namespace
{

// What an operation keeps of each model: the inside faces (true) or the outside faces.
struct KeptSides
{
  bool modelInside;
  bool toolInside;
};

// The kept sides of the operation; false for a value that names no operation.
bool Inquire_KeptSides(BooleanOp op, KeptSides* sides)
{
  switch (op)
  {
  case RQ::Union:
    *sides = {false, false};
    return true;
  case RQ::Intersection:
    *sides = {true, true};
    return true;
  case RQ::Subtraction:
    *sides = {false, true};
    return true;
  }
  return false;
}

// True when any UID of the side maps to something (maps emptied by removals do not count).
bool Side_Holds_Pair(EntityMapper const& mapper, bool forward)
{
  RQ::Array<unsigned long> uids;
  if (forward)
    mapper.Inquire_UIDs(&uids);
  else
    mapper.ReverseInquire_UIDs(&uids);
  for (int i = 0; i < uids.Size(); i++)
    if ((forward ? mapper.Map_UID(uids[i]) : mapper.ReverseMap_UID(uids[i])) != 0)
      return true;
  return false;
}

bool Mapper_Holds_Pairs(EntityMapper const* mapper)
{
  return mapper && (Side_Holds_Pair(*mapper, true) || Side_Holds_Pair(*mapper, false));
}

// Reverses the tool's pieces when asked, then merges into the model's first piece its
// other pieces (from the last to the second) and every piece of the tool (in order).
// Every call is tried; the last failure counts.
Error Merge_Pieces(EntityList<CurvedModel> const& ofModel, EntityList<CurvedModel> const& ofTool, bool reverseTool)
{
  Error status = Error::No_errors;
  auto keep = [&status](Error e) {
    if (e != Error::No_errors)
      status = e;
  };
  if (reverseTool)
    for (int i = 0; i < ofTool.Size(); i++)
      keep(ofTool[i]->Op_Negate());
  CurvedModel* const merged = ofModel[0];
  for (int i = ofModel.Size() - 1; i >= 1; i--)
    keep(merged->Op_Merge(ofModel[i]));
  for (int i = 0; i < ofTool.Size(); i++)
    keep(merged->Op_Merge(ofTool[i]));
  return status;
}

// Deletes the entity that the reference still holds.
void Delete_Existing(Entity* entity)
{
  if (entity)
    entity->Delete();
}

// The state of one Boolean that both its paths need: the mapper, the watched working
// copies, kept pieces and new geometry, and the caller's lists.
struct BooleanRun
{
  EntityList<CurvedModel>* results;
  EntityList<Geometry>* newGeometry;
  EntityMapper* mapper = nullptr;
  EntityReference<CurvedModel> model;
  EntityReference<CurvedModel> tool;
  EntityReferenceList<CurvedModel> pieces;  // the models the trimming kept of both operands
  EntityReferenceList<CurvedModel> listed;  // the models of the result list
  EntityReferenceList<Geometry> geometry;

  BooleanRun(EntityList<CurvedModel>* r, EntityList<Geometry>* g) : results(r), newGeometry(g) {}

  // Drops the mapper and names in the geometry list only the geometry still there.
  void Close()
  {
    delete mapper;
    mapper = nullptr;
    *newGeometry = geometry.Existing();
  }

  Error Succeed()
  {
    Close();
    return Error::No_errors;
  }

  // Deletes whatever of the working copies, of the pieces the trimming split off and of
  // the result models still exists, and hands back the status.
  Error Fail(Error status)
  {
    delete mapper;
    mapper = nullptr;
    EntityList<Entity> existing;
    for (int i = 0; i < listed.Size(); i++)
      if (CurvedModel* const result = listed[i])
        existing.Append(result);
    Entity::Delete_Multiple(&existing);
    results->Clear();
    listed.Clear();
    Delete_Existing(tool);
    Delete_Existing(model);
    for (int i = pieces.Size() - 1; i >= 0; i--)
      Delete_Existing(pieces[i]);
    Close();
    return status;
  }
};

// The Boolean proper, on the working copies of both operands; consumes both.
Error Run_Boolean(CurvedModel* model, CurvedModel* tool, BooleanOp op, double tolerance,
                  EntityList<CurvedModel>* results, EntityList<Geometry>* newGeometry, bool* changed)
{
  BooleanRun run(results, newGeometry);
  run.model = model;
  run.tool = tool;

  EntityList<CurvedModel> tools;
  tools.Append(tool);
  Error status = CurvedOperationsServices::Call_Model_Imprint_Models(model, &tools, tolerance, true, &run.mapper,
                                                                     newGeometry);
  if (status == Error::No_errors && newGeometry->IsEmpty() && !Mapper_Holds_Pairs(run.mapper))
  {
    // The models do not interact.
    delete run.mapper;
    run.mapper = nullptr;
    Delete_Existing(run.tool);
    Delete_Existing(run.model);
    return Error::No_errors;
  }
  *changed = true;
  run.geometry.Append_All(*newGeometry);
  if (status != Error::No_errors)
    return run.Fail(status);

  KeptSides sides{};
  if (!Inquire_KeptSides(op, &sides))
    return run.Fail(Error::Invalid_specification);
  if (!run.model || !run.tool || !run.mapper)
    return run.Fail(Error::Invalid_topology);
  // Where the operands only touch, the sides of the imprinted edges do not tell inside
  // from outside and the trimming would keep the wrong faces.
  if (RQ::CurvedEdge const* const touching = CurvedModelBooleanerOverlap::Mapper_Find_TouchingEdge(run.mapper,
                                                                                                   tolerance))
  {
    RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
      "CurvedModelBooleaner::Model_Boolean:  The operands touch without crossing along CurvedEdge %p: Booleans of "
      "tangent faces are not supported!\n",
      static_cast<void const*>(touching)));
    return run.Fail(Error::Overlapping_surfaces);
  }
  EntityList<CurvedModel> keptOfModel, keptOfTool;
  status = CurvedOperationsServices::Call_Model_ClassifyAndTrim(run.model, run.tool, run.mapper, true,
                                                                sides.modelInside, true, true, sides.toolInside,
                                                                &keptOfModel, &keptOfTool);
  run.pieces.Append_All(keptOfModel);
  run.pieces.Append_All(keptOfTool);
  if (status != Error::No_errors)
    return run.Fail(status);
  if (keptOfModel.IsEmpty())
    return run.Succeed();

  CurvedModel* const merged = keptOfModel[0];
  status = Merge_Pieces(keptOfModel, keptOfTool, op == RQ::Subtraction);
  if (status != Error::No_errors)
    return run.Fail(status);

  status = CurvedModelBooleanerGlue::Model_Glue_Edges(run.mapper);
  if (status != Error::No_errors)
    return run.Fail(status);

  // The finish lists the parts that no longer hang together; a failing finish has
  // deleted what it could, and the failure path deletes only what is left.
  EntityReference<CurvedModel> finished(merged);
  bool deleted = false;
  status = merged->Op_Finish(results, &deleted);
  run.listed.Append_All(*results);
  if (status != Error::No_errors)
    return run.Fail(status);
  if (!deleted && finished)
    results->Append(merged);
  return run.Succeed();
}

// Says why a Boolean failed when two faces of the operands overlap on one surface, and
// answers Overlapping_surfaces then; otherwise the status stays. A failure that said why
// already (operands that touch without crossing) is not explained again.
Error Explain_Failure(CurvedModel const* model, CurvedModel const* tool, double tolerance, Error status)
{
  if (status == Error::Overlapping_surfaces)
    return status;
  CurvedFace const* face = nullptr;
  CurvedFace const* toolFace = nullptr;
  if (!CurvedModelBooleanerOverlap::Models_Find_OverlappingFaces(model, tool, tolerance, &face, &toolFace))
  {
    // The steps' own messages name entities of the working copies; this says what the
    // Boolean could not do.
    if (status != Error::No_errors && status != Error::Insufficient_memory &&
        status != Error::Invalid_specification)
      RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
        "CurvedModelBooleaner::Model_Boolean:  The intersection of the operands could not be imprinted, trimmed and "
        "glued (status %d): their faces meet where the Boolean cannot split them (along a seam, through a pole or an "
        "apex, along an edge of the other operand, in a cut shallower than the surface fits, or where a cut ends "
        "inside a face)!\n",
        static_cast<int>(status.ToValue())));
    return status;
  }
  bool const planar =
    CurvedModelBooleanerOverlap::Face_Planar(face) && CurvedModelBooleanerOverlap::Face_Planar(toolFace);
  RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
    "CurvedModelBooleaner::Model_Boolean:  CurvedFace %p overlaps CurvedFace %p on one surface: Booleans of %s are "
    "not supported!\n",
    static_cast<void const*>(face), static_cast<void const*>(toolFace),
    planar ? "coplanar overlapping faces" : "faces overlapping on one curved surface"));
  return Error::Overlapping_surfaces;
}

// Operands that the imprint found not to interact: their faces overlapping on one surface
// (coincident operands among them) answer Overlapping_surfaces, boundaries that cross
// answer Incomplete_intersection, each with its error; otherwise they are disjoint or
// one holds the other, and nothing is answered.
Error Check_NoInteraction(CurvedModel const* model, CurvedModel const* tool, double tolerance)
{
  Error const overlap = Explain_Failure(model, tool, tolerance, Error::No_errors);
  if (overlap != Error::No_errors)
    return overlap;
  if (CurvedFace const* const face = CurvedModelBooleanerOverlap::Models_Find_CrossingFace(model, tool, tolerance))
  {
    RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
      "CurvedModelBooleaner::Model_Boolean:  CurvedFace %p crosses the other operand, but the imprint found no "
      "intersection curve (as where one passes through a surface's pole or along its seam): such Booleans are not "
      "supported!\n",
      static_cast<void const*>(face)));
    return Error::Incomplete_intersection;
  }
  return Error::No_errors;
}

// The volume the model encloses, to `tolerance`; false when it cannot be measured. A
// measure that did not converge everywhere (pieces across a B-spline surface's knot lines
// still changing at the split limit) keeps its value: it is off by far less than an
// intersection's volume, and the same faces measure alike.
bool Model_Volume(CurvedModel const* model, double tolerance, double* volume)
{
  RQ::MassProperties properties;
  Error const e = model->Compute_MassProperties(1.0, RQ::MassProperties::Volume, tolerance, false, &properties);
  *volume = properties.volume;
  return e == Error::No_errors || e == Error::Not_converging;
}

// Whether two boxes have the same bounds to 1e-3 of the first's largest side.
bool Same_Box(RQ::IntervalVector3D const& a, RQ::IntervalVector3D const& b)
{
  double const margin = 1e-3 * std::max({a[0].Width(), a[1].Width(), a[2].Width()});
  for (int k = 0; k < 3; k++)
    if (std::fabs(a[k].Min() - b[k].Min()) > margin || std::fabs(a[k].Max() - b[k].Max()) > margin)
      return false;
  return true;
}

// Whether the result of interacting operands encloses the volume of one operand, to the
// imprint tolerance times the operand's largest box side (or 1e-7 of the volume when that
// is more): operands whose boundaries cross never give that, so part of their
// intersection was missed. The volumes are measured to a tenth of the imprint tolerance
// times the smaller operand's side, well inside either bound (a tighter measure only costs time: refining
// B-spline faces to 1e-8 takes seconds per face and may not get there). They are first
// measured a hundred times coarser: volumes that differ then by more than the bound and four
// times that coarse tolerance differ at the fine one too, and are not measured again. A
// union is always measured; another operation only when its
// result's box matches an operand's or that of both. Null when none matches (or when a
// box or a volume cannot be had).
CurvedModel const* Result_SameAsOperand(EntityList<CurvedModel> const& results, CurvedModel const* model,
                                        CurvedModel const* tool, BooleanOp op, double tolerance)
{
  if (results.IsEmpty())
    return nullptr;
  RQ::IntervalVector3D resultBox = RQ::IntervalVector3D::Invalid();
  for (int i = 0; i < results.Size(); i++)
  {
    RQ::IntervalVector3D box;
    if (results[i]->Inquire_ExtentBox(box) != Error::No_errors)
      return nullptr;
    if (i == 0)
      resultBox = box;
    else
      resultBox.Unite(box);
  }
  // A result that is one operand with pieces of the other's boundary left on it (no
  // volume of their own) has the box of both.
  RQ::IntervalVector3D boxes[2], both;
  if (model->Inquire_ExtentBox(boxes[0]) != Error::No_errors || tool->Inquire_ExtentBox(boxes[1]) != Error::No_errors)
    return nullptr;
  both = boxes[0];
  both.Unite(boxes[1]);
  double const sides[2] = {std::max({boxes[0][0].Width(), boxes[0][1].Width(), boxes[0][2].Width()}),
                           std::max({boxes[1][0].Width(), boxes[1][1].Width(), boxes[1][2].Width()})};
  double const measure = 0.1 * tolerance * std::min(sides[0], sides[1]);
  double const coarse = 100.0 * measure;
  // The results' volume to the tolerance t, measured once for each; false when a result
  // cannot be measured.
  struct Measured
  {
    bool done = false;
    bool ok = false;
    double volume = 0.0;
  } resultMeasures[2];
  auto resultVolume = [&](int fine, double* volume) {
    Measured& m = resultMeasures[fine];
    if (!m.done)
    {
      m.done = true;
      m.ok = true;
      for (int i = 0; m.ok && i < results.Size(); i++)
      {
        double one = 0.0;
        m.ok = Model_Volume(results[i], fine ? measure : coarse, &one);
        m.volume += one;
      }
    }
    *volume = m.volume;
    return m.ok;
  };
  for (int k = 0; k < 2; k++)
  {
    CurvedModel const* const operand = k == 0 ? model : tool;
    if (op != RQ::Union && !Same_Box(boxes[k], resultBox) && !Same_Box(both, resultBox))
      continue;
    double const side = sides[k];
    double resultCoarse = 0.0, operandCoarse = 0.0;
    if (resultVolume(0, &resultCoarse) && Model_Volume(operand, coarse, &operandCoarse) &&
        std::fabs(resultCoarse - operandCoarse) >
          std::max(tolerance * side, 1e-7 * std::fabs(operandCoarse)) + 4.0 * coarse)
      continue;
    double resultFine = 0.0;
    if (!resultVolume(1, &resultFine))
      return nullptr;
    double operandVolume = 0.0;
    if (Model_Volume(operand, measure, &operandVolume) && std::fabs(operandVolume) > 0.0 &&
        std::fabs(resultFine - operandVolume) <= std::max(tolerance * side, 1e-7 * std::fabs(operandVolume)))
      return operand;
  }
  return nullptr;
}

// How far a result face's sample must lie from the other operand's boundary to show the
// face kept on the wrong side: ten times the imprint tolerance and ten times
// LargeSamePoint_ (the import's fits of the edges), and no less than 1e-3 of the
// operands' largest box side.
double Sides_Margin(CurvedModel const* model, CurvedModel const* tool, double tolerance)
{
  double side = 0.0;
  for (CurvedModel const* operand : {model, tool})
  {
    RQ::IntervalVector3D box;
    if (operand->Inquire_ExtentBox(box) == Error::No_errors)
      side = std::max({side, box[0].Width(), box[1].Width(), box[2].Width()});
  }
  return std::max({10.0 * tolerance, 10.0 * RQ::Tolerance::GetLargeSamePoint(), 1e-3 * side});
}

// How far a point of a result face, clear of the edges by the sides' margin, must lie on
// the wrong side of the other operand's boundary to show a shallow crossing that the
// intersection missed: ten times the imprint tolerance or twice LargeSamePoint_, the
// smaller, and never less than twice the imprint tolerance (the operands' surfaces are
// kept exact; only their edges are fitted).
double Shallow_Margin(double tolerance)
{
  return std::max(2.0 * tolerance, std::min(10.0 * tolerance, 2.0 * RQ::Tolerance::GetLargeSamePoint()));
}

// The integrity check of every result model: the last failing status, 0 when all pass.
Error Results_Check(EntityList<CurvedModel> const& results)
{
  Error status = Error::No_errors;
  for (int i = 0; i < results.Size(); i++)
  {
    Error const checked = results[i]->Check_Integrity(0, nullptr);
    if (checked != Error::No_errors)
      status = checked;
  }
  return status;
}

} // namespace

Error CurvedModelBooleaner::Model_Boolean(CurvedModel* model, CurvedModel* tool, BooleanOp op, double tolerance,
                                          EntityList<CurvedModel>* results, EntityList<Geometry>* newGeometry,
                                          bool* changed)
{
  results->Clear();
  newGeometry->Clear();
  *changed = false;
  if (!model || !tool || model == tool)
    return Error::Invalid_specification;
  // Its sets and scans hold up to this many set markers at once; they are held from the
  // start, so that the sets of other threads cannot leave it without one halfway.
  constexpr int SetMarkers = 5;
  RQ::EntitySetMarker::Reservation const markers(SetMarkers);
  if (!markers.Complete())
  {
    RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
      "CurvedModelBooleaner::Model_Boolean:  Fewer than the %d EntitySet markers a Boolean needs are free: the sets "
      "of other threads hold the others!\n",
      SetMarkers));
    return Error::Insufficient_memory;
  }
  double const used = CurvedFaceImprinter::Imprint_Tolerance(tolerance);

  // The work is done on copies: the operands are given up only once it has succeeded.
  CurvedModel* const modelCopy = model->Copy_InDatabase();
  CurvedModel* const toolCopy = modelCopy ? tool->Copy_InDatabase() : nullptr;
  if (!toolCopy)
  {
    Delete_Existing(modelCopy);
    return Error::Insufficient_memory;
  }
  bool interact = false;
  Error const status = Run_Boolean(modelCopy, toolCopy, op, used, results, newGeometry, &interact);
  *changed = interact;
  if (status != Error::No_errors)
    return Explain_Failure(model, tool, used, status);
  if (!interact)
    return Check_NoInteraction(model, tool, used);
  Error const checked = Results_Check(*results);
  double const margin = Sides_Margin(model, tool, used);
  bool const misplaced = checked == Error::No_errors &&
                         CurvedModelBooleanerSides::Results_Find_MisplacedFace(*results, model, tool, op, margin,
                                                                               Shallow_Margin(used)) !=
                           nullptr;
  bool const wrongVolume =
    checked == Error::No_errors && !misplaced &&
    CurvedModelBooleanerSides::Results_Find_MisplacedVolume(*results, model, tool, op, margin);
  bool const missing =
    checked == Error::No_errors && !misplaced && !wrongVolume &&
    (CurvedModelBooleanerSides::Operands_Find_MissingPart(*results, model, tool, op, margin) != nullptr ||
     CurvedModelBooleanerSides::Operands_Find_ShallowMissingPart(*results, model, tool, op, margin,
                                                                 Shallow_Margin(used)) != nullptr);
  CurvedModel const* const same = checked == Error::No_errors && !misplaced && !wrongVolume && !missing
                                    ? Result_SameAsOperand(*results, model, tool, op, used)
                                    : nullptr;
  if (checked != Error::No_errors || same || misplaced || wrongVolume || missing)
  {
    if (missing)
      RQ::ErrorLogger::LogError(
        "CurvedModelBooleaner::Model_Boolean:  Part of an operand's boundary that the operation keeps is not in the "
        "result: part of their intersection was not found (as where the operands cross in a second place, or "
        "shallowly in a small loop, that the intersection missed): such Booleans are not supported!\n");
    else if (wrongVolume)
      RQ::ErrorLogger::LogError(
        "CurvedModelBooleaner::Model_Boolean:  The result holds volume the operation does not keep or leaves out "
        "volume it keeps (as a cavity that both operands' faces enclose, made a solid region of its own): such "
        "Booleans are not supported!\n");
    else if (misplaced)
      RQ::ErrorLogger::LogError(
        "CurvedModelBooleaner::Model_Boolean:  A face of the result lies on the wrong side of the other operand: part "
        "of their intersection was not found or a piece was kept on the wrong side (as where the intersection passes "
        "through a surface's pole or along its seam): such Booleans are not supported!\n");
    else if (same)
      RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
        "CurvedModelBooleaner::Model_Boolean:  The operands cross, but the result is the %s operand unchanged: part "
        "of their intersection was not found (as where it passes through a surface's pole or along its seam): such "
        "Booleans are not supported!\n",
        same == model ? "first" : "second"));
    else
      RQ::ErrorLogger::LogError(RQ::CharString::Sprintf(
        "CurvedModelBooleaner::Model_Boolean:  The result fails its integrity check (status %d): the intersection "
        "of the operands was not imprinted whole!\n",
        static_cast<int>(checked.ToValue())));
    RQ::EntityReferenceList<Geometry> made;
    made.Append_All(*newGeometry);
    EntityList<Entity> left;
    for (int i = 0; i < results->Size(); i++)
      left.Append((*results)[i]);
    Entity::Delete_Multiple(&left);
    results->Clear();
    *newGeometry = made.Existing();
    return same || misplaced || wrongVolume || missing ? Error::Incomplete_intersection : checked;
  }
  if (interact)
  {
    tool->Delete();
    model->Delete();
  }
  return Error::No_errors;
}
