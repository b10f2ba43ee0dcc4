// The mesh Booleans in the reference check of the mesh operations: seeded random pairs of
// OpenCASCADE solids (a unit block, plain, drilled or filleted, with a box, a cylinder, a
// cone, a sphere, a torus or a block placed at random over it, or with a pole, a seam, an
// apex, an edge or a corner on one of its faces, touching it, sunk into it by a shallow
// cut, or coinciding with it), at model size 1 or at the default size, each tessellated
// and built into a finished mesh model as MeshReferenceCampaign.h builds one. The union,
// intersection and subtraction of the two (MeshModel::Op_Boolean, each on fresh models)
// are compared with OpenCASCADE's on the solids: the volume of the results (the common
// part's volume measured by BRepGProp, the union and the subtraction by inclusion and
// exclusion) and their area, within the tessellations' own error (see Allowance and the
// bands below), and random points more than three deflections away from both solids'
// boundaries, classified against each solid by BRepClass3d_SolidClassifier, lie inside the
// results exactly when the operation says so. Where OpenCASCADE's own Booleans of a pair
// do not add up, or it finds no common part of two random solids that come within three
// deflections of each other, or of two solids with points inside both, or makes the whole
// of one solid their common part where a point of its boundary lies outside the other,
// only the points judge.
//
// Counted as failures: a success whose results disagree or fail their integrity check; a
// failure after which an operand is gone, changed (its volume, area or face and vertex
// counts differ), not listed in `results`, or after which `changed` is set although
// nothing changed; a failure whose messages hold an internal text ("INTERNAL ERROR") or
// whose last message is not the Boolean's own statement of what failed (a text of
// "MeshModel::Op_Boolean:  "). A failure that says why and hands both operands back as
// they were is a refusal, counted apart by status and by message. Header only; one
// thread; the model size is set for a case and put back afterwards.
#pragma once

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Edge.hxx>

#include <functional>

#include "MeshReferenceCampaign.h"
#include "rq/base/Tolerance.h"
#include "rq_lite/operations/SolidPlacements.h"

namespace MeshReference
{

struct BooleanTally
{
  int cases = 0;
  int operations = 0;
  int agreed = 0;
  int refused = 0;           // failed, said why and handed both operands back as they were
  int notBuilt = 0;          // operands whose mesh model could not be built or finished
  int referenceFailed = 0;   // OpenCASCADE's Booleans do not add up: only the points judged
  int wrongSuccess = 0;
  int changedOperand = 0;
  int internalMessage = 0;
  std::map<int, int> refusedByStatus;
  std::map<std::string, int> refusedByMessage;
  std::map<std::string, int> refusedByPlacement;  // the placement's name, without the first solid's
  double worstVolumeRatio = 0.0;  // the largest volume difference over its allowance, agreed
  double worstAreaRatio = 0.0;
  std::vector<std::string> failures;  // one line each, with the seed and the index

  int Failures() const { return wrongSuccess + changedOperand + internalMessage; }
};

using SolidPlacements::Draw;

inline Solid Placed(std::string const& kind, TopoDS_Shape const& shape, gp_Trsf const& place, double size)
{
  Solid solid;
  solid.kind = kind;
  solid.size = size;
  solid.shape = BRepBuilderAPI_Transform(shape, place, true).Shape();
  return solid;
}

// ---- The first operand: a unit block -------------------------------------------------

inline Solid Unit_Block(int kind)
{
  TopoDS_Shape const box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  if (kind == 0)
  {
    TopoDS_Shape const drill =
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0.5, 0.5, -1), gp_Dir(0, 0, 1)), 0.25, 3).Shape();
    return Placed("drilled block", BRepAlgoAPI_Cut(box, drill).Shape(), gp_Trsf(), 1.0);
  }
  if (kind == 1)
  {
    BRepFilletAPI_MakeFillet fillet(box);
    for (TopExp_Explorer edges(box, TopAbs_EDGE); edges.More(); edges.Next())
    {
      TopoDS_Edge const edge = TopoDS::Edge(edges.Current());
      Standard_Real first = 0.0, last = 0.0;
      Handle(Geom_Curve) const curve = BRep_Tool::Curve(edge, first, last);
      gp_Pnt const a = curve->Value(first), b = curve->Value(last);
      // The vertical edges and those of the top face.
      bool const vertical = std::fabs(a.Z() - b.Z()) > 0.5;
      bool const top = a.Z() > 0.5 && b.Z() > 0.5;
      if (vertical || top)
        fillet.Add(0.15, edge);
    }
    return Placed("filleted block", fillet.Shape(), gp_Trsf(), 1.0);
  }
  return Placed("block", box, gp_Trsf(), 1.0);
}

// ---- The second operand's solids ----------------------------------------------------

// The frame whose z axis runs from `from` to `to`.
inline gp_Ax2 Axis(gp_Pnt const& from, gp_Pnt const& to) { return gp_Ax2(from, gp_Dir(gp_Vec(from, to))); }

inline Solid Cylinder(gp_Pnt const& from, gp_Pnt const& to, double r, gp_Trsf const& place)
{
  return Placed("cylinder", BRepPrimAPI_MakeCylinder(Axis(from, to), r, from.Distance(to)).Shape(), place,
                std::max(r, from.Distance(to)));
}

// A cone with its apex at `apex`.
inline Solid Cone(gp_Pnt const& apex, gp_Pnt const& base, double r, gp_Trsf const& place)
{
  return Placed("cone", BRepPrimAPI_MakeCone(Axis(base, apex), r, 0.0, base.Distance(apex)).Shape(), place,
                std::max(r, base.Distance(apex)));
}

inline Solid Sphere(gp_Pnt const& centre, double r, gp_Trsf const& place)
{
  return Placed("sphere", BRepPrimAPI_MakeSphere(centre, r).Shape(), place, r);
}

inline Solid Torus(gp_Pnt const& centre, gp_Dir const& axis, double major, double minor, gp_Trsf const& place)
{
  return Placed("torus", BRepPrimAPI_MakeTorus(gp_Ax2(centre, axis), major, minor).Shape(), place, major);
}

inline Solid Box(gp_Pnt const& corner, gp_Vec const& extent, gp_Trsf const& place)
{
  return Placed("box", BRepPrimAPI_MakeBox(corner, extent.X(), extent.Y(), extent.Z()).Shape(), place,
                std::max({extent.X(), extent.Y(), extent.Z()}));
}

// The solid placements' maker (see SolidPlacements.h) over the solids above: a random
// solid is one of the five primitives or a unit block of a random kind.
struct Placement_Solids
{
  static constexpr int kinds = 6;
  static constexpr bool halfLengthFirst = true;
  static int Any_BlockKind(std::mt19937_64& random, int) { return static_cast<int>(random() % 3); }
  Solid Box(gp_Pnt const& corner, gp_Vec const& extent, gp_Trsf const& place) const
  {
    return MeshReference::Box(corner, extent, place);
  }
  Solid Cylinder(gp_Pnt const& from, gp_Pnt const& to, double r, gp_Trsf const& place) const
  {
    return MeshReference::Cylinder(from, to, r, place);
  }
  Solid Cone(gp_Pnt const& apex, gp_Pnt const& base, double r, gp_Trsf const& place) const
  {
    return MeshReference::Cone(apex, base, r, place);
  }
  Solid Sphere(gp_Pnt const& centre, double r, gp_Trsf const& place) const
  {
    return MeshReference::Sphere(centre, r, place);
  }
  Solid Torus(gp_Pnt const& centre, gp_Dir const& axis, double major, double minor, gp_Trsf const& place) const
  {
    return MeshReference::Torus(centre, axis, major, minor, place);
  }
  Solid Block(int kind, gp_Trsf const& place, double size) const
  {
    Solid block = Unit_Block(kind);
    if (place.Form() == gp_Identity)
      return block;
    return Placed(block.kind, block.shape, place, size);
  }
};

// ---- Judging -------------------------------------------------------------------------

// What the tests below compare of a model: volume, area and counts.
struct Fingerprint
{
  double volume = 0.0;
  double area = 0.0;
  int faces = 0;
  int vertices = 0;

  bool operator==(Fingerprint const& other) const
  {
    return volume == other.volume && area == other.area && faces == other.faces && vertices == other.vertices;
  }
};

inline Fingerprint Fingerprint_Of(RQ::MeshModel const* model)
{
  Fingerprint print;
  RQ::Error status;
  print.volume = Model_Volume(model, &print.area, &status);
  model->Inquire_Faces(nullptr, &print.faces);
  model->Inquire_Vertices(nullptr, &print.vertices);
  return print;
}

inline double Shape_Area(TopoDS_Shape const& shape)
{
  GProp_GProps properties;
  BRepGProp::SurfaceProperties(shape, properties, 1e-7, Standard_True);
  return properties.Mass();
}

// A finished mesh model of the solid's triangles; null when it cannot be built or the
// finish fails or splits it.
inline RQ::MeshModel* Finished_MeshModel(Solid const& solid)
{
  RQ::MeshModel* const model = Build_MeshModel(solid, [](std::size_t) { return false; });
  if (!model)
    return nullptr;
  RQ::EntityReference<RQ::MeshModel> const watch(model);
  RQ::EntityList<RQ::MeshModel> split;
  bool deleted = false;
  RQ::Error const status = model->Op_Finish(0.0, false, false, &split, &deleted);
  for (int i = 0; i < split.Size(); i++)
    split[i]->Delete();
  if (status != RQ::Error::No_errors || split.Size() != 0 || deleted || !watch.Get())
  {
    if (watch.Get())
      watch.Get()->Delete();
    return nullptr;
  }
  return model;
}

// The tessellation's error of one operand: how far its triangles' volume and area are
// from the solid's.
struct OperandError
{
  double volume = 0.0;
  double area = 0.0;
};

// The difference a result may show from the reference: a tessellation inscribed in its
// surface errs on one side per face, so a result made of parts of both boundaries errs by
// no more than both operands' whole errors; twice that, and the deflection over a tenth
// of the area for the pieces of triangles where the boundaries cross.
inline double Allowance(double error0, double error1, Solid const& a, Solid const& b, double area)
{
  return 2.0 * (error0 + error1) + 0.1 * std::max(a.deflection, b.deflection) * area + 1e-9;
}

inline char const* Name(RQ::BooleanOp op)
{
  return op == RQ::Union ? "union" : op == RQ::Intersection ? "intersection" : "subtraction";
}

// The distance from the point to the triangle (the closest point by its region of the
// triangle's plane: a corner, an edge or the inside).
inline double Triangle_Distance(gp_Pnt const& p, std::array<gp_Pnt, 3> const& t)
{
  gp_Vec const ab(t[0], t[1]), ac(t[0], t[2]), ap(t[0], p);
  double const d1 = ab.Dot(ap), d2 = ac.Dot(ap);
  if (d1 <= 0 && d2 <= 0)
    return p.Distance(t[0]);
  gp_Vec const bp(t[1], p);
  double const d3 = ab.Dot(bp), d4 = ac.Dot(bp);
  if (d3 >= 0 && d4 <= d3)
    return p.Distance(t[1]);
  double const vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0)
    return p.Distance(t[0].Translated(ab * (d1 / (d1 - d3))));
  gp_Vec const cp(t[2], p);
  double const d5 = ab.Dot(cp), d6 = ac.Dot(cp);
  if (d6 >= 0 && d5 <= d6)
    return p.Distance(t[2]);
  double const vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0)
    return p.Distance(t[0].Translated(ac * (d2 / (d2 - d6))));
  double const va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return p.Distance(t[1].Translated(gp_Vec(t[1], t[2]) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)))));
  double const denominator = 1.0 / (va + vb + vc);
  return p.Distance(t[0].Translated(ab * (vb * denominator) + ac * (vc * denominator)));
}

// True when the point lies within `distance` of one of the triangles.
inline bool Near_Triangles(gp_Pnt const& p, std::vector<std::array<gp_Pnt, 3>> const& triangles, double distance)
{
  for (auto const& t : triangles)
    if (Triangle_Distance(p, t) < distance)
      return true;
  return false;
}

// True when one of 300 random points of the overlap of the solids' boxes lies inside
// both (more than three deflections inside, by the solid classifier).
inline bool Overlap_InBoth(Solid const& a, Solid const& b, Draw const& draw)
{
  Bnd_Box boxA, boxB;
  BRepBndLib::Add(a.shape, boxA);
  BRepBndLib::Add(b.shape, boxB);
  double a0[3], a1[3], b0[3], b1[3];
  boxA.Get(a0[0], a0[1], a0[2], a1[0], a1[1], a1[2]);
  boxB.Get(b0[0], b0[1], b0[2], b1[0], b1[1], b1[2]);
  double lo[3], hi[3];
  for (int i = 0; i < 3; i++)
  {
    lo[i] = std::max(a0[i], b0[i]);
    hi[i] = std::min(a1[i], b1[i]);
    if (lo[i] > hi[i])
      return false;
  }
  double const away = 3.0 * std::max(a.deflection, b.deflection);
  for (int k = 0; k < 300; k++)
  {
    gp_Pnt const p(draw(lo[0], hi[0]), draw(lo[1], hi[1]), draw(lo[2], hi[2]));
    if (BRepClass3d_SolidClassifier(a.shape, p, away).State() == TopAbs_IN &&
        BRepClass3d_SolidClassifier(b.shape, p, away).State() == TopAbs_IN &&
        !Near_Triangles(p, a.triangles, away) && !Near_Triangles(p, b.triangles, away))
      return true;
  }
  return false;
}

// True when a point of the inner solid's boundary lies outside the outer solid: one of up
// to 300 vertices of the inner one's triangles (points of its surface), taken evenly, more
// than three deflections outside the outer one (by the solid classifier) and farther than
// that from the outer one's triangles. For a pair whose common part the reference makes
// the whole inner solid.
inline bool Boundary_Outside(Solid const& inner, Solid const& outer)
{
  double const away = 3.0 * std::max(inner.deflection, outer.deflection);
  std::size_t const stride = std::max<std::size_t>(1, inner.triangles.size() / 300);
  for (std::size_t t = 0; t < inner.triangles.size(); t += stride)
  {
    gp_Pnt const& p = inner.triangles[t][0];
    if (BRepClass3d_SolidClassifier(outer.shape, p, away).State() == TopAbs_OUT &&
        !Near_Triangles(p, outer.triangles, away))
      return true;
  }
  return false;
}

// The pair of solids of one case, tessellated, with its setting; `random` goes on to draw
// the case's points.
struct BooleanPair
{
  std::mt19937_64 random;
  bool unitSize = false;  // model size 1 (else the default size)
  double tolerance = 0.0;
  int kind = 0;  // below 3 random, 3 to 5 on top, 6 touching, 7 shallow, 8 coinciding
  std::string placement;
  Solid a, b;
};

inline BooleanPair Make_BooleanPair(std::uint64_t seed, std::size_t index)
{
  BooleanPair pair;
  std::mt19937_64& random = pair.random;
  random.seed(varn_test::CaseSeed(seed, index));
  Draw const draw = [&random](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  pair.unitSize = random() % 2 == 0;
  static double const tolerances[] = {1e-6, 1e-5, 1e-4};
  pair.tolerance = tolerances[random() % 3];
  int const kind = pair.kind = static_cast<int>(random() % 9);
  std::string& placement = pair.placement;
  Placement_Solids solids;
  Solid& a = pair.a;
  Solid& b = pair.b;
  if (kind < 3)
  {
    placement = "random";
    a = SolidPlacements::Any_Solid(solids, draw, random, gp_Pnt(0.5, 0.5, 0.5), 1.0);
    b = SolidPlacements::Any_Solid(solids, draw, random, gp_Pnt(draw(0, 1), draw(0, 1), draw(0, 1)), draw(0.4, 1.0));
  }
  else
  {
    int const blockKind = static_cast<int>(random() % 5);
    a = Unit_Block(blockKind);
    if (kind < 6)
      b = SolidPlacements::Feature_OnTop(solids, draw, random, &placement);
    else if (kind == 6)
      b = SolidPlacements::Touching_Top(solids, draw, random, &placement);
    else if (kind == 7)
      b = SolidPlacements::Shallow_Top(solids, draw, random, &placement);
    else
      b = SolidPlacements::Coinciding(solids, draw, random, blockKind, &placement);
  }
  placement = a.kind + ", " + b.kind + ", " + placement;
  Tessellate(a, 0.01 * a.size);
  Tessellate(b, 0.01 * b.size);
  return pair;
}

// One pair of solids and its three Booleans.
inline void Run_BooleanCase(std::uint64_t seed, std::size_t index, BooleanTally& tally)
{
  BooleanPair made = Make_BooleanPair(seed, index);
  std::mt19937_64& random = made.random;
  Draw const draw = [&random](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  bool const unitSize = made.unitSize;
  double const tolerance = made.tolerance;
  int const kind = made.kind;
  std::string const& placement = made.placement;
  Solid const& a = made.a;
  Solid const& b = made.b;
  tally.cases++;

  double const previousSize = RQ::Tolerance::GetModelSize();
  if (unitSize)
    RQ::Tolerance::SetModelSize(1.0);
  std::ostringstream setting;
  setting << "model size " << RQ::Tolerance::GetModelSize() << ", tolerance " << tolerance;
  auto fail = [&](int& counter, RQ::BooleanOp op, std::string const& what) {
    counter++;
    std::ostringstream line;
    line << "seed " << seed << " case " << index << " (" << setting.str() << ", " << placement << ", " << Name(op)
         << "): " << what;
    tally.failures.push_back(line.str());
  };

  // The references: the solids' measures, their common part, the points.
  double const volume[2] = {Shape_Volume(a.shape), Shape_Volume(b.shape)};
  double const area[2] = {Shape_Area(a.shape), Shape_Area(b.shape)};
  std::array<double, 2> const triangles[2] = {Triangles_VolumeArea(a.triangles), Triangles_VolumeArea(b.triangles)};
  OperandError const error[2] = {{std::fabs(triangles[0][0] - volume[0]), std::fabs(triangles[0][1] - area[0])},
                                 {std::fabs(triangles[1][0] - volume[1]), std::fabs(triangles[1][1] - area[1])}};
  TopoDS_Shape const commonShape = BRepAlgoAPI_Common(a.shape, b.shape).Shape();
  TopoDS_Shape const fusedShape = BRepAlgoAPI_Fuse(a.shape, b.shape).Shape();
  TopoDS_Shape const cutShape = BRepAlgoAPI_Cut(a.shape, b.shape).Shape();
  double const common = Shape_Volume(commonShape);
  // OpenCASCADE's own Booleans of the solids must add up, or its answers are not judged (as
  // on some pairs of tori); the points still are. The union and the subtraction add up
  // with the common part or not; the common part, its own reference, is judged where both
  // do.
  double const addingUp = 1e-6 * std::max(1.0, volume[0] + volume[1]);
  bool const unionAddsUp = std::fabs(Shape_Volume(fusedShape) - (volume[0] + volume[1] - common)) <= addingUp;
  bool const subtractionAddsUp = std::fabs(Shape_Volume(cutShape) - (volume[0] - common)) <= addingUp;
  Bnd_Box bounds;
  BRepBndLib::Add(a.shape, bounds);
  BRepBndLib::Add(b.shape, bounds);
  double x0, y0, z0, x1, y1, z1;
  bounds.Get(x0, y0, z0, x1, y1, z1);
  double const away = 3.0 * std::max(a.deflection, b.deflection);
  RQ::Array<RQ::Vector3D> points;
  std::vector<std::array<bool, 2>> inside;
  for (int k = 0; k < 40; k++)
  {
    gp_Pnt const p(x0 + (x1 - x0) * draw(0, 1), y0 + (y1 - y0) * draw(0, 1), z0 + (z1 - z0) * draw(0, 1));
    // The triangles lie within a deflection of the solids' boundaries, and the classifier
    // does not tell the points near a curved face ON.
    if (Near_Triangles(p, a.triangles, away) || Near_Triangles(p, b.triangles, away))
      continue;
    BRepClass3d_SolidClassifier inA(a.shape, p, away), inB(b.shape, p, away);
    if (inA.State() == TopAbs_ON || inB.State() == TopAbs_ON || inA.State() == TopAbs_UNKNOWN ||
        inB.State() == TopAbs_UNKNOWN)
      continue;
    points.Append(RQ::Vector3D(p.X(), p.Y(), p.Z()));
    inside.push_back({inA.State() == TopAbs_IN, inB.State() == TopAbs_IN});
  }

  RQTest::RecordingErrorHandler log;
  for (RQ::BooleanOp op : {RQ::Union, RQ::Intersection, RQ::Subtraction})
  {
    RQ::EntityReference<RQ::MeshModel> const model(Finished_MeshModel(a));
    RQ::EntityReference<RQ::MeshModel> const tool(Finished_MeshModel(b));
    if (!model.Get() || !tool.Get())
    {
      // Not a Boolean's failure: the finishes are checked by the other cases.
      tally.notBuilt++;
      if (model.Get())
        model.Get()->Delete();
      if (tool.Get())
        tool.Get()->Delete();
      continue;
    }
    tally.operations++;
    Fingerprint const before[2] = {Fingerprint_Of(model.Get()), Fingerprint_Of(tool.Get())};
    log.Forget();
    RQ::EntityList<RQ::MeshModel> results;
    bool changed = false;
    RQ::Error const status = model.Get()->Op_Boolean(tool.Get(), op, tolerance, &results, &changed);
    std::vector<RQ::EntityReference<RQ::MeshModel>> made;
    for (int i = 0; i < results.Size(); i++)
      made.emplace_back(results[i]);
    for (std::string const& text : log.Texts("error"))
      if (text.find("INTERNAL ERROR") != std::string::npos)
      {
        fail(tally.internalMessage, op, "status " + std::to_string(int(status.ToValue())) + ", " + text);
        break;
      }
    if (status == RQ::Error::No_errors)
    {
      double total = 0.0, totalArea = 0.0;
      bool sound = true;
      for (int i = 0; i < results.Size(); i++)
      {
        double resultArea = 0.0;
        RQ::Error measured;
        total += Model_Volume(results[i], &resultArea, &measured);
        totalArea += resultArea;
        sound = sound && measured == RQ::Error::No_errors &&
                results[i]->Check_Integrity(0, nullptr) == RQ::Error::No_errors;
      }
      double const referenceVolume = op == RQ::Union          ? volume[0] + volume[1] - common
                                     : op == RQ::Intersection ? common
                                                              : volume[0] - common;
      TopoDS_Shape const& reference = op == RQ::Union          ? fusedShape
                                      : op == RQ::Intersection ? commonShape
                                                               : cutShape;
      double const referenceArea = Shape_Area(reference);
      double const volumeAllowed = Allowance(error[0].volume, error[1].volume, a, b, area[0] + area[1]);
      // The pieces of the faces end where the triangles of the other operand cross them,
      // up to a deflection or two away from the solid's crossing: a band along a crossing
      // curve no longer than twice the circumference of a sphere of the smaller area.
      double areaAllowed = Allowance(error[0].area, error[1].area, a, b, area[0] + area[1]) +
                           4.0 * std::max(a.deflection, b.deflection) * std::sqrt(M_PI * std::min(area[0], area[1]));
      // Where the solids touch, cut shallowly or share planes, the triangles meet the other
      // boundary along bands whose width is that of a chord's sag: a flat side lying on a
      // face, or a cut shallower than the sag, changes the result's area by the band.
      if (kind >= 6)
        areaAllowed += 2.0 * std::min(area[0], area[1]) *
                       std::sqrt(2.0 * std::max(a.deflection, b.deflection) / std::min(a.size, b.size));
      // OpenCASCADE's Booleans must add up (above). It also misses overlaps of random pairs
      // whose boundaries come within a tessellation error of each other (two tori),
      // answering an empty common part.
      bool judged = op == RQ::Union          ? unionAddsUp
                    : op == RQ::Intersection ? unionAddsUp && subtractionAddsUp
                                             : subtractionAddsUp;
      if (judged && kind < 3 && common <= 1e-12)
      {
        BRepExtrema_DistShapeShape distance(a.shape, b.shape);
        judged = !distance.IsDone() || distance.Value() > away;
      }
      if (!judged)
        tally.referenceFailed++;
      int wrongSide = -1;
      RQ::Array<RQ::IsectProjPoint> records;
      RQ::Array<RQ::SetClassification> classes;
      std::vector<bool> in(points.Size(), false);
      for (int i = 0; sound && i < results.Size(); i++)
        if (results[i]->Classify_Coords(points, records, classes) != RQ::Error::No_errors)
          sound = false;
        else
          for (int k = 0; k < points.Size(); k++)
            in[k] = in[k] || classes[k] == RQ::SetClassification_In;
      for (int k = 0; sound && wrongSide < 0 && k < points.Size(); k++)
      {
        bool const expected = op == RQ::Union          ? inside[k][0] || inside[k][1]
                              : op == RQ::Intersection ? inside[k][0] && inside[k][1]
                                                       : inside[k][0] && !inside[k][1];
        if (in[k] != expected)
          wrongSide = k;
      }
      double volumeOff = judged ? std::fabs(total - referenceVolume) : 0.0;
      double areaOff = judged ? std::fabs(totalArea - referenceArea) : 0.0;
      // An empty common part where some of 300 points of the boxes' overlap lie inside
      // both solids is OpenCASCADE's failure (a torus centred on the filleted block's face),
      // and so is a common part that is the whole of one solid where a point of that
      // solid's boundary lies outside the other (a torus crossing a sphere's boundary, all
      // of it inside by the reference).
      bool const disagrees = volumeOff > volumeAllowed || areaOff > areaAllowed;
      bool const nestedA = std::fabs(common - volume[0]) <= addingUp;
      bool const nestedB = std::fabs(common - volume[1]) <= addingUp;
      if (disagrees && ((common <= 1e-12 && Overlap_InBoth(a, b, draw)) ||
                        (nestedB && Boundary_Outside(b, a)) || (nestedA && Boundary_Outside(a, b))))
      {
        tally.referenceFailed++;
        volumeOff = areaOff = 0.0;
      }
      if (!sound || wrongSide >= 0 || volumeOff > volumeAllowed || areaOff > areaAllowed)
      {
        std::ostringstream what;
        what << "status 0, " << results.Size() << " results, volume " << total << " (reference " << referenceVolume
             << " within " << volumeAllowed << "), area " << totalArea << " (reference " << referenceArea
             << " within " << areaAllowed << ")";
        if (!sound)
          what << ", a result fails its check or cannot be measured";
        if (wrongSide >= 0)
          what << ", the point (" << points[wrongSide].X() << ", " << points[wrongSide].Y() << ", "
               << points[wrongSide].Z() << ") on the wrong side";
        fail(tally.wrongSuccess, op, what.str());
      }
      else
      {
        tally.agreed++;
        tally.worstVolumeRatio = std::max(tally.worstVolumeRatio, volumeOff / volumeAllowed);
        tally.worstAreaRatio = std::max(tally.worstAreaRatio, areaOff / areaAllowed);
      }
    }
    else
    {
      // Both operands handed back as they were, listed, and `changed` clear.
      std::string why;
      if (!model.Get() || !tool.Get())
        why = "an operand was deleted";
      else if (results.IndexOf(model.Get()) < 0 || results.IndexOf(tool.Get()) < 0)
        why = "an operand is not listed";
      else if (!(Fingerprint_Of(model.Get()) == before[0]) || !(Fingerprint_Of(tool.Get()) == before[1]))
        why = "an operand was changed";
      else if (results.Size() != 2)
        why = "a result is listed besides the operands";
      else if (changed)
        why = "changed is set although the operands are as they were";
      std::vector<std::string> const errors = log.Texts("error");
      if (!why.empty())
      {
        std::string last = log.Texts("error").empty() ? std::string() : log.Texts("error").back();
        fail(tally.changedOperand, op,
             "status " + std::to_string(int(status.ToValue())) + ": " + why + (last.empty() ? "" : " (" + last + ")"));
      }
      else if (errors.empty() || errors.back().rfind("MeshModel::Op_Boolean:  ", 0) != 0)
        fail(tally.internalMessage, op,
             "status " + std::to_string(int(status.ToValue())) + ", the last message is not the Boolean's: " +
               (errors.empty() ? std::string("none") : errors.back()));
      else
      {
        tally.refused++;
        tally.refusedByStatus[int(status.ToValue())]++;
        tally.refusedByMessage[errors.back()]++;
        tally.refusedByPlacement[placement.substr(a.kind.size() + 2) + ", " + Name(op)]++;
      }
    }
    for (auto const& result : made)
      if (result.Get())
        result.Get()->Delete();
    if (model.Get())
      model.Get()->Delete();
    if (tool.Get())
      tool.Get()->Delete();
  }
  RQ::Tolerance::SetModelSize(previousSize);
}

inline BooleanTally Run_BooleanCampaign(varn_test::CampaignOptions const& options)
{
  RQ::CMeshServices::Install();
  BooleanTally tally;
  for (std::size_t i = options.first; i < options.first + options.count; i++)
    Run_BooleanCase(options.seed, i, tally);
  return tally;
}

} // namespace MeshReference
