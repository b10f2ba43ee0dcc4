// CurvedModelProjectTrimmer: classification of a projected imprint's faces by the side of
// the projected curves, and the trim that keeps one side.
#include "rq/operations/CurvedModelProjectTrimmer.h"

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Frame.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curves/Curve.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MappedEntity.h"
#include "rq/operations/CurvedModelTrimmer.h"
#include "rq/surfaces/Projection.h"

using namespace RQ;

namespace
{

// The curve the projected imprint paired with the edge, or null (with the message for a
// partner of another class).
Curve const* Paired_Curve(EntityMapper const* mapper, CurvedEdge const* edge)
{
  // The lookup runs from source to target, so the edge has to be a source entity of the mapper.
  return RQ::Mapped_As<Curve>(mapper->Map_UID(UIDMapper::Entity_UID(edge)));
}

// Whether the coedge's face leaves its edge towards T x d, T the curve's tangent at the
// point the projection puts at the middle of the edge and d the projection direction.
// Anything that cannot be evaluated counts as the negative side.
bool CurvedCoedge_Classify(CurvedCoedge const* coedge, Curve const* curve, Projection const* projection,
                           double tolerance)
{
  double edgeParm = 0.0;
  double curveParm = 0.0;
  // Both parameters belong to the same projected middle point, so the frame on the coedge and the
  // tangent on the curve are compared at matching places.
  if (coedge->Compute_MidProjectedParameter(curve, projection, tolerance, &edgeParm, &curveParm) !=
      Error::No_errors)
    return false;
  Frame frame;
  if (coedge->Compute_Frame(edgeParm, &frame) != Error::No_errors)
    return false;
  Vector3D direction;
  // A direction projection uses one fixed vector for every coedge, while a normal projection takes
  // d from the coedge's own frame and so varies along the imprint.
  if (projection->kind == Projection::Kind_Direction)
    direction = projection->direction;
  else if (projection->kind == Projection::Kind_Normal)
    direction = frame.ZAxis();
  else
  {
    ErrorLogger::LogError("INTERNAL ERROR:  CurvedCoedge_Classify:  Unknown projection type!\n");
    return false;
  }
  Vector3D point;
  Vector3D tangent;
  if (curve->Evaluate_Derivative(curveParm, point, tangent) != Error::No_errors)
    return false;
  // With T = (1,0,0) and d = (0,0,-1), w is (0,1,0): a frame Y axis of (0,1,0) gives a = 1, the
  // positive side, and (0,-1,0) gives a = -1, the negative side.
  Vector3D w = tangent.CrossProduct(direction);
  double const squared = w.SquaredMagnitude();
  // Unit length makes the angle tolerance below independent of the curve's speed. When the tangent
  // runs along d, w is almost zero and stays unscaled, which avoids the division and leaves a near
  // zero.
  if (std::sqrt(squared) > Tolerance::DivideByZero_ * Tolerance::DivideByZero_)
    w *= 1.0 / std::sqrt(squared);
  double const a = w.DotProduct(frame.YAxis());
  return std::fabs(a) > Tolerance::SameAngle_Radians && a > 0.0;
}

} // namespace

// Sorts the coedges of each imprinted edge by side and uses them as seeds for a flood fill over
// the model's faces. The three output lists must be non-null and lose their former content.
Error CurvedModelProjectTrimmer::Model_Classify_Faces(CurvedModel const* model, EntityMapper const* mapper,
                                                      Projection const* projection, double tolerance,
                                                      EntityList<CurvedFace>* positive,
                                                      EntityList<CurvedFace>* negative,
                                                      EntityList<CurvedFace>* unreached)
{
  positive->Clear();
  negative->Clear();
  unreached->Clear();
  EntityList<CurvedEdge> edges;
  mapper->Inquire_Entities(true, &edges);

  EntityList<CurvedCoedge> positiveCoedges;
  EntityList<CurvedCoedge> negativeCoedges;
  for (int i = 0; i < edges.Size(); i++)
  {
    CurvedEdge const* const edge = edges[i];
    Curve const* const curve = Paired_Curve(mapper, edge);
    if (!curve)
    {
      ErrorLogger::LogError(CharString::Sprintf("INTERNAL ERROR:  CurvedModelProjectTrimmer::Model_Classify_Faces:  "
                                                "Cannot find tool Curve paired with target CurvedEdge %p!\n",
                                                static_cast<void const*>(edge)));
      // One unpaired edge ends the whole classification. The fill has not run yet, so all three
      // lists are still empty.
      return Error::Invalid_topology;
    }
    Coedge* const first = edge->Inquire_FirstCoedge();
    Coedge* coedge = first;
    while (coedge)
    {
      if (CurvedCoedge* const curved = CurvedCoedge::Downcast(coedge))
      {
        if (CurvedCoedge_Classify(curved, curve, projection, tolerance))
          positiveCoedges.Append(curved);
        else
          negativeCoedges.Append(curved);
      }
      coedge = coedge->Inquire_NextAroundEdge();
      // The walk ends on a null next coedge or on returning to the first, without which a closed
      // ring would loop forever.
      if (coedge == first)
        break;
    }
  }
  // The negative side fills the first set, the positive side the second.
  return CurvedModelTrimmer::Model_FloodFill_Faces(model, edges, negativeCoedges, positiveCoedges, positive, negative,
                                                   unreached);
}

// On return, kept lists what remains: the untouched model when trimming is off, classification
// fails or nothing is to be removed, no model when nothing is to be kept, and otherwise what the
// separation puts there.
Error CurvedModelProjectTrimmer::Model_ClassifyAndTrim(CurvedModel* model, EntityMapper const* mapper,
                                                       Projection const* projection, double tolerance, bool trim,
                                                       bool keepNegative, EntityList<CurvedModel>* kept)
{
  kept->Clear();
  if (!trim)
  {
    kept->Append(model);
    return Error::No_errors;
  }
  EntityList<CurvedFace> positive;
  EntityList<CurvedFace> negative;
  EntityList<CurvedFace> unreached;
  Error const classified = Model_Classify_Faces(model, mapper, projection, tolerance, &positive, &negative, &unreached);
  // This is a copy because the unreached faces are added to it, while the removal list is only
  // read.
  EntityList<CurvedFace> keep = keepNegative ? negative : positive;
  EntityList<CurvedFace> const& remove = keepNegative ? positive : negative;
  // Unreached faces survive whichever side is chosen. With 3 positive, 2 negative and 1 unreached,
  // keepNegative keeps 3 faces and removes 3.
  keep += unreached;
  if (classified != Error::No_errors)
  {
    kept->Append(model);
    return classified;
  }
  // This test comes before the one for an empty removal list, so a model with no faces in any list
  // is deleted. The caller's pointer is then dead, and the empty kept list is the sign of it.
  if (keep.Size() == 0)
  {
    model->Delete();
    return Error::No_errors;
  }
  if (remove.Size() == 0)
  {
    kept->Append(model);
    return Error::No_errors;
  }
  EntityList<CurvedModel> removed;
  Error const separated = model->Op_Separate_ListedFaces(&remove, false, kept, &removed);
  // The removed models are deleted before the code is returned, so they do not outlive a failed
  // separation either.
  Entity::Delete_Multiple(&removed.Upcast_NonConst<Entity>());
  return separated;
}
