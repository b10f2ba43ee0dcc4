// SurfaceProjectionBSPTreeWrapper: fills a projection tree with the objects of one
// surface. A B-spline surface goes to BSplineSurfaceProjectionBSPTreeWrapper with no extra
// knots. Any other surface is taken in its cached Bezier-basis B-spline form
// (BSplineSurfaceCacher::Inquire_CachedBSpline, tolerance 0), whose failure is returned;
// each patch, v index outer and u index inner, becomes a ProjectionSurfaceBezierPatch with
// the surface, the form's conversion flag and error, entity the surface and no
// sub-entity. Then the four borders of the surface's limits (u low, u high, v low, v
// high) are laid as isoparameter segments (Add_ConstParmCurve), entity the surface.
//
// Add_ConstParmCurve (tree, surface, value, direction, entity, list): the isoparameter
// curve of the surface with parameter `direction` held at `value` (0: u = value, running
// along v), over the whole surface (Internal_Create_CurveFromIsoparameter, tolerance
// Tolerance::DefaultCurveFit_; its failure returned), handed to the tree as a temporary
// entity; each piece of its cached Bezier-basis form becomes a
// ProjectionSurfaceIsoparmBezierSeg reporting (u, v) on the surface, entity `entity` and
// no sub-entity. Its outer end flags are set, its inner ones only when the curve's form
// has a C1 discontinuity (a crease, where the ends of pieces are candidates of their
// own). Without a list the segments are added to the tree; with a list (emptied first)
// they are made without a tree and stored in it in order, for the caller to wrap and own.
// The tree must be given in either case: it keeps the curve.
//
// Make_ConstParmLine and Add_ConstParmSegments are Add_ConstParmCurve's two halves: the
// curve with its form and crease flag, made without a tree (on failure the line holds the
// curve still to be owned, or none), and the segments of a line made earlier, for callers
// that keep the line for more trees of the same surface data.
//
// The wrappers are stateless, take no lock and log nothing; they stop at the first
// failure and return it, leaving the objects already added in the tree.
#ifndef RQ_SURFACES_SURFACEPROJECTIONBSPTREEWRAPPER_H
#define RQ_SURFACES_SURFACEPROJECTIONBSPTREEWRAPPER_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"

namespace RQ
{
class BSplineCurve;
class Curve;
class Entity;
class Surface;
} // namespace RQ

class ProjectionBSPTree;
class ProjectionSurfaceIsoparmBezierSeg;

class SurfaceProjectionBSPTreeWrapper
{
public:
  // An isoparameter curve of a surface, its cached Bezier-basis form (owned by the curve's
  // cache) with the form's conversion flag and error, and whether the form has a crease.
  struct ConstParmLine
  {
    RQ::Curve* curve = nullptr;
    RQ::BSplineCurve const* form = nullptr;
    bool converted = false;
    double error = 0.0;
    bool creased = false;
    double value = 0.0;
    unsigned char direction = 0;
  };

  SurfaceProjectionBSPTreeWrapper() = delete;

  static RQ::Error Add_Entity(ProjectionBSPTree* tree, RQ::Surface const* surface);
  static RQ::Error Add_ConstParmCurve(ProjectionBSPTree* tree, RQ::Surface const* surface, double value,
                                      unsigned char direction, RQ::Entity const* entity,
                                      RQ::Array<ProjectionSurfaceIsoparmBezierSeg*>* list);
  static RQ::Error Make_ConstParmLine(RQ::Surface const* surface, double value, unsigned char direction,
                                      ConstParmLine* line);
  // The segments of the line's form on `surface`, entity `entity`, as Add_ConstParmCurve
  // makes them.
  static void Add_ConstParmSegments(ProjectionBSPTree* tree, ConstParmLine const& line, RQ::Surface const* surface,
                                    RQ::Entity const* entity, RQ::Array<ProjectionSurfaceIsoparmBezierSeg*>* list);
  // A border of a surface's limits: the line of constant `value` in `direction`.
  struct Border
  {
    double value;
    unsigned char direction;
  };
  // The four borders of the surface's limits in the order u low, u high, v low, v high;
  // the limits' failure.
  static RQ::Error Inquire_Borders(RQ::Surface const* surface, Border (&borders)[4]);
  // The four borders through Add_ConstParmCurve (no list), in Inquire_Borders' order; the
  // limits' or the first curve's failure.
  static RQ::Error Add_Boundaries(ProjectionBSPTree* tree, RQ::Surface const* surface, RQ::Entity const* entity);
};

#endif
