// CurvedModelBooleanerSides: samples a Boolean's result faces and classifies them against
// both operands, to find a face kept on the wrong side of the other operand, and searches
// the operands' faces for a part that the operation keeps but the result lacks.
#include "CurvedModelBooleanerSides.h"

#include "CurvedModelBooleanerCells.h"
#include "CurvedModelBooleanerOverlap.h"

#include "rq/base/Array.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/topology/Face.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"

#include <vector>

using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::Error;
using RQ::SetClassification;
using RQ::Vector3D;

namespace
{

// The side of the other operand that the operation keeps of a face of the first operand
// (fromModel) or of the second: inside (true) or outside.
bool Kept_Inside(RQ::BooleanOp op, bool fromModel)
{
  switch (op)
  {
  case RQ::Intersection:
    return true;
  case RQ::Subtraction:
    return !fromModel;
  default:
    return false;
  }
}

// Splits of a result face's first cells in the search for a part on the wrong side, at
// most, and the cells measured for all faces of the results.
constexpr int MisplacedDepth = 6;
constexpr int MisplacedBudget = 800;
// The same for the operands' faces in the search for a kept part missing from the results.
constexpr int MissingDepth = 2;
constexpr int MissingBudget = 500;
// The same in the search for a kept part that the other operand's boundary passes shallowly.
constexpr int ShallowMissingDepth = 5;
constexpr int ShallowMissingBudget = 500;

bool Classify(CurvedModel const* model, RQ::Array<Vector3D> const& points, RQ::Array<SetClassification>* classes)
{
  RQ::Array<RQ::IsectProjPoint> hits;
  return model->Classify_Coords(points, hits, *classes) == Error::No_errors && classes->Size() == points.Size();
}

} // namespace

CurvedFace const* CurvedModelBooleanerSides::Results_Find_MisplacedFace(RQ::EntityList<CurvedModel> const& results,
                                                                       CurvedModel const* model,
                                                                       CurvedModel const* tool, RQ::BooleanOp op,
                                                                       double margin, double shallow)
{
  if (!model || !tool)
    return nullptr;
  // Every sample of every result face, with the face it came from.
  RQ::Array<Vector3D> points;
  RQ::EntityList<CurvedFace> owners;
  for (int r = 0; r < results.Size(); r++)
  {
    RQ::EntityList<RQ::Face> faces;
    results[r]->Inquire_Faces(&faces, nullptr);
    for (int f = 0; f < faces.Size(); f++)
      if (CurvedFace const* const face = CurvedFace::Downcast(faces[f]))
      {
        RQ::Array<Vector3D> const samples = CurvedModelBooleanerOverlap::Face_Samples(face);
        for (int k = 0; k < samples.Size(); k++)
        {
          points.Append(samples[k]);
          owners.Append(const_cast<CurvedFace*>(face));
        }
      }
  }
  if (points.Size() == 0)
    return nullptr;
  RQ::Array<SetClassification> inModel, inTool;
  if (!Classify(model, points, &inModel) || !Classify(tool, points, &inTool))
    return nullptr;
  CurvedModelBooleanerCells::Boundary const toModel(model), toTool(tool);
  // The operand each face lies on: the one on whose boundary more of its samples lie
  // alone (0 none, 1 the first, 2 the second).
  std::vector<int> onFirst, onSecond;
  for (int k = 0; k < points.Size(); k++)
  {
    bool const onModel = inModel[k] == RQ::SetClassification_On;
    bool const onTool = inTool[k] == RQ::SetClassification_On;
    int const face = k == 0 || owners[k] != owners[k - 1] ? static_cast<int>(onFirst.size()) : static_cast<int>(onFirst.size()) - 1;
    if (face == static_cast<int>(onFirst.size()))
    {
      onFirst.push_back(0);
      onSecond.push_back(0);
    }
    if (onModel != onTool)
      (onModel ? onFirst : onSecond)[static_cast<std::size_t>(face)]++;
    if (onModel == onTool)
      continue;
    SetClassification const side = onModel ? inTool[k] : inModel[k];
    bool const wanted = Kept_Inside(op, onModel);
    if ((side == RQ::SetClassification_In) == wanted)
      continue;
    double distance = 0.0;
    if ((onModel ? toTool : toModel).Distance(points[k], &distance) && distance > margin)
      return owners[k];
  }
  // No sample is on the wrong side: the faces' cells that may reach the other operand are
  // split, so that a part of a face on the wrong side between the samples (where the
  // imprint missed a piece of the intersection) is still found.
  std::vector<RQ::Curve const*> const modelEdges = CurvedModelBooleanerCells::Model_EdgeCurves(model);
  std::vector<RQ::Curve const*> const toolEdges = CurvedModelBooleanerCells::Model_EdgeCurves(tool);
  std::vector<CurvedModelBooleanerCells::SearchedFace> searched;
  std::vector<CurvedModelBooleanerCells::Goal> goals;
  for (int k = 0, face = -1; k < points.Size(); k++)
  {
    if (k > 0 && owners[k] == owners[k - 1])
      continue;
    face++;
    std::size_t const f = static_cast<std::size_t>(face);
    if (onFirst[f] == onSecond[f])
      continue;
    bool const fromModel = onFirst[f] > onSecond[f];
    searched.push_back({owners[k], fromModel ? &toTool : &toModel, margin, MisplacedDepth, nullptr, shallow,
                        fromModel ? &toolEdges : &modelEdges});
    goals.push_back(Kept_Inside(op, fromModel) ? CurvedModelBooleanerCells::Goal::FindOut
                                               : CurvedModelBooleanerCells::Goal::FindIn);
  }
  return CurvedModelBooleanerCells::Search(searched, goals, MisplacedBudget, true);
}

namespace
{

// Whether the operation keeps a point with these classes against the operands (neither
// on a boundary).
bool Kept_Point(RQ::BooleanOp op, bool inModel, bool inTool)
{
  switch (op)
  {
  case RQ::Intersection:
    return inModel && inTool;
  case RQ::Subtraction:
    return inModel && !inTool;
  default:
    return inModel || inTool;
  }
}

} // namespace

bool CurvedModelBooleanerSides::Results_Find_MisplacedVolume(RQ::EntityList<CurvedModel> const& results,
                                                             CurvedModel const* model, CurvedModel const* tool,
                                                             RQ::BooleanOp op, double margin)
{
  if (!model || !tool || results.IsEmpty())
    return false;
  // A sheet between two finite regions bounds solid on both sides: the finish made a
  // region of its own of space that lies outside the result (a void is an infinite region),
  // however thin it is.
  for (int r = 0; r < results.Size(); r++)
  {
    RQ::EntityList<RQ::Sheet> sheets;
    results[r]->Inquire_Sheets(&sheets, nullptr);
    for (int i = 0; i < sheets.Size(); i++)
    {
      RQ::Shell const* const front = sheets[i]->Inquire_Shell(true);
      RQ::Shell const* const back = sheets[i]->Inquire_Shell(false);
      RQ::Region const* const frontRegion = front ? front->Inquire_Region() : nullptr;
      RQ::Region const* const backRegion = back ? back->Inquire_Region() : nullptr;
      if (frontRegion && backRegion && frontRegion != backRegion && !frontRegion->Inquire_Infinite() &&
          !backRegion->Inquire_Infinite())
        return true;
    }
  }
  // The samples of every result face moved off it by twice the margin to either side.
  RQ::Array<Vector3D> points;
  for (int r = 0; r < results.Size(); r++)
  {
    RQ::EntityList<RQ::Face> faces;
    results[r]->Inquire_Faces(&faces, nullptr);
    for (int f = 0; f < faces.Size(); f++)
      if (CurvedFace const* const face = CurvedFace::Downcast(faces[f]))
      {
        RQ::Array<Vector3D> normals;
        RQ::Array<Vector3D> const samples = CurvedModelBooleanerOverlap::Face_Samples(face, &normals);
        for (int k = 0; k < samples.Size(); k++)
          for (double side : {-2.0 * margin, 2.0 * margin})
          {
            Vector3D point = normals[k];
            point *= side;
            point += samples[k];
            points.Append(point);
          }
      }
  }
  if (points.Size() == 0)
    return false;
  RQ::Array<SetClassification> inModel, inTool;
  if (!Classify(model, points, &inModel) || !Classify(tool, points, &inTool))
    return false;
  std::vector<bool> inResult(static_cast<std::size_t>(points.Size()), false);
  std::vector<bool> onResult(static_cast<std::size_t>(points.Size()), false);
  for (int r = 0; r < results.Size(); r++)
  {
    RQ::Array<SetClassification> classes;
    if (!Classify(results[r], points, &classes))
      return false;
    for (int k = 0; k < points.Size(); k++)
    {
      inResult[static_cast<std::size_t>(k)] = inResult[static_cast<std::size_t>(k)] || classes[k] == RQ::SetClassification_In;
      onResult[static_cast<std::size_t>(k)] = onResult[static_cast<std::size_t>(k)] || classes[k] == RQ::SetClassification_On;
    }
  }
  CurvedModelBooleanerCells::Boundary const toModel(model), toTool(tool);
  for (int k = 0; k < points.Size(); k++)
  {
    std::size_t const at = static_cast<std::size_t>(k);
    if (onResult[at] || inModel[k] == RQ::SetClassification_On || inTool[k] == RQ::SetClassification_On)
      continue;
    bool const kept =
      Kept_Point(op, inModel[k] == RQ::SetClassification_In, inTool[k] == RQ::SetClassification_In);
    if (kept == inResult[at])
      continue;
    double toFirst = 0.0, toSecond = 0.0;
    if (toModel.Distance(points[k], &toFirst) && toTool.Distance(points[k], &toSecond) && toFirst > margin &&
        toSecond > margin)
      return true;
  }
  return false;
}

namespace
{

// Both operands' faces searched for a part that the operation keeps and that lies farther
// than `margin` from every result's boundary: the first face found, null when none is.
// With `shallow` above zero a point counts from that distance to the other operand on,
// clear of the face's edges and of the other operand's by `margin`, and the cells whose
// centres lie on the results' boundary are not split (see the header).
RQ::CurvedFace const* Search_KeptPartMissing(RQ::EntityList<CurvedModel> const& results, CurvedModel const* model,
                                             CurvedModel const* tool, RQ::BooleanOp op, double margin, int depth,
                                             int budget, double shallow)
{
  CurvedModelBooleanerCells::Boundary const toModel(model), toTool(tool), toResults(results);
  if (!toResults.Built())
    return nullptr;
  bool const shallowSearch = shallow > 0.0;
  std::vector<RQ::Curve const*> modelEdges, toolEdges;
  if (shallowSearch)
  {
    modelEdges = CurvedModelBooleanerCells::Model_EdgeCurves(model);
    toolEdges = CurvedModelBooleanerCells::Model_EdgeCurves(tool);
  }
  std::vector<CurvedModelBooleanerCells::SearchedFace> searched;
  std::vector<CurvedModelBooleanerCells::Goal> goals;
  for (bool const fromModel : {true, false})
  {
    RQ::EntityList<RQ::Face> faces;
    (fromModel ? model : tool)->Inquire_Faces(&faces, nullptr);
    for (int f = 0; f < faces.Size(); f++)
      if (CurvedFace const* const face = CurvedFace::Downcast(faces[f]))
      {
        searched.push_back({face, fromModel ? &toTool : &toModel, margin, depth, &toResults, shallow,
                            shallowSearch ? (fromModel ? &toolEdges : &modelEdges) : nullptr, shallowSearch});
        goals.push_back(Kept_Inside(op, fromModel) ? CurvedModelBooleanerCells::Goal::FindIn
                                                   : CurvedModelBooleanerCells::Goal::FindOut);
      }
  }
  return CurvedModelBooleanerCells::Search(searched, goals, budget, false);
}

} // namespace

RQ::CurvedFace const* CurvedModelBooleanerSides::Operands_Find_MissingPart(RQ::EntityList<CurvedModel> const& results,
                                                                          CurvedModel const* model,
                                                                          CurvedModel const* tool, RQ::BooleanOp op,
                                                                          double margin)
{
  if (!model || !tool || results.IsEmpty())
    return nullptr;
  return Search_KeptPartMissing(results, model, tool, op, margin, MissingDepth, MissingBudget, 0.0);
}

RQ::CurvedFace const* CurvedModelBooleanerSides::Operands_Find_ShallowMissingPart(
  RQ::EntityList<CurvedModel> const& results, CurvedModel const* model, CurvedModel const* tool, RQ::BooleanOp op,
  double margin, double shallow)
{
  if (!model || !tool || results.IsEmpty() || !(shallow > 0.0 && shallow < margin))
    return nullptr;
  return Search_KeptPartMissing(results, model, tool, op, margin, ShallowMissingDepth, ShallowMissingBudget, shallow);
}
