// Seeded placements of a second solid over a first one, the unit block [0, 1]^3: a solid
// of any kind placed and turned at random, or one with a pole, a seam, an apex, an edge or
// a corner on the block's top face, touching it, sunk into it by a shallow cut, or
// coinciding with it (the top face then turned onto any face of the block). Each draws
// its numbers from the one engine in a fixed order, so that a case replays from its seed.
//
// The solids are made by a maker, a class with the members
//   Box(corner, extent, place), Cylinder(start, end, radius, place),
//   Cone(apex, base centre, base radius, place), Sphere(centre, radius, place),
//   Torus(centre, axis, major, minor, place)
//   Block(kind, place, size): the unit block drilled (kind 0), filleted (kind 1) or plain
//     (any other kind), moved by `place` to the given size;
//   Any_BlockKind(random, choice): the kind of block Any_Solid makes for its block choice
//     `choice` (0 up to kinds - 6);
// all returning the maker's solid, and the constants
//   kinds: how many kinds Any_Solid chooses from (the five primitives, then the blocks);
//   halfLengthFirst: whether Any_Solid draws the cylinder's and the cone's half length
//     before the kind (for every kind) rather than in their cases.
#ifndef TEST_RQ_LITE_OPERATIONS_SOLIDPLACEMENTS_H
#define TEST_RQ_LITE_OPERATIONS_SOLIDPLACEMENTS_H

#include <gp_Ax1.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Quaternion.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace SolidPlacements
{

using Draw = std::function<double(double, double)>;

// One of the 24 turns of the unit cube onto itself (about its centre): the top face goes
// to any face, and so do the features placed on it.
inline gp_Trsf Cube_Turn(std::mt19937_64& random)
{
  gp_Dir const faces[6] = {gp_Dir(0, 0, 1), gp_Dir(0, 0, -1), gp_Dir(1, 0, 0),
                           gp_Dir(-1, 0, 0), gp_Dir(0, 1, 0), gp_Dir(0, -1, 0)};
  int const n = static_cast<int>(random() % 24);
  gp_Trsf toFace, spin, toCentre, fromCentre;
  toFace.SetRotation(gp_Quaternion(gp_Vec(0, 0, 1), gp_Vec(faces[n / 4])));
  spin.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), (n % 4) * M_PI / 2);
  toCentre.SetTranslation(gp_Vec(-0.5, -0.5, -0.5));
  fromCentre.SetTranslation(gp_Vec(0.5, 0.5, 0.5));
  return fromCentre * toFace * spin * toCentre;
}

inline gp_Trsf Random_Turn(Draw const& draw, gp_Pnt const& about)
{
  gp_Dir const axis(draw(-1, 1), draw(-1, 1), draw(-1, 1) + 1e-3);
  gp_Trsf turn;
  turn.SetRotation(gp_Ax1(about, axis), draw(0.2, 2.8));
  return turn;
}

// A solid of any kind of about the given size centred near `centre`, turned at random.
template <class Maker>
auto Any_Solid(Maker& maker, Draw const& draw, std::mt19937_64& random, gp_Pnt const& centre, double size)
{
  gp_Trsf const turn = Random_Turn(draw, centre);
  double const r = size * draw(0.3, 0.5);
  double early = 0.0;
  if (Maker::halfLengthFirst)
    early = size * draw(0.4, 0.8);
  auto half = [&] { return gp_Vec(0, 0, Maker::halfLengthFirst ? early : size * draw(0.4, 0.8)); };
  int const kind = static_cast<int>(random() % Maker::kinds);
  switch (kind)
  {
  case 0:
  {
    gp_Vec const extent(size * draw(0.6, 1.2), size * draw(0.6, 1.2), size * draw(0.6, 1.2));
    return maker.Box(centre.Translated(-0.5 * extent), extent, turn);
  }
  case 1:
  {
    gp_Vec const length = half();
    return maker.Cylinder(centre.Translated(-length), centre.Translated(length), r, turn);
  }
  case 2:
  {
    gp_Vec const length = half();
    return maker.Cone(centre.Translated(length), centre.Translated(-length), r * 1.3, turn);
  }
  case 3:
    return maker.Sphere(centre, size * draw(0.35, 0.6), gp_Trsf());
  case 4:
  {
    double const major = size * draw(0.35, 0.5);
    return maker.Torus(centre, gp_Dir(0, 0, 1), major, major * draw(0.25, 0.6), turn);
  }
  default:
  {
    gp_Trsf scale, shift;
    scale.SetScale(gp_Pnt(0.5, 0.5, 0.5), size);
    shift.SetTranslation(gp_Vec(gp_Pnt(0.5, 0.5, 0.5), centre));
    return maker.Block(maker.Any_BlockKind(random, kind - 5), turn * shift * scale, size);
  }
  }
}

// A point of the unit block's top face: inside it, on one of its edges or at a corner.
inline gp_Pnt Top_Point(Draw const& draw, std::mt19937_64& random)
{
  switch (random() % 4)
  {
  case 0:
    return gp_Pnt(draw(0, 1), 1, 1);
  case 1:
    return gp_Pnt(1, 1, 1);
  default:
    return gp_Pnt(draw(0.1, 0.9), draw(0.1, 0.9), 1);
  }
}

// A solid with a pole, a seam, an apex, an edge or a corner on the top face (turned onto
// any face afterwards).
template <class Maker>
auto Feature_OnTop(Maker& maker, Draw const& draw, std::mt19937_64& random, std::string* placement)
{
  gp_Trsf const turn = Cube_Turn(random);
  gp_Pnt const p = Top_Point(draw, random);
  switch (random() % 6)
  {
  case 0:
    *placement = "sphere centre on a face";
    return maker.Sphere(p, draw(0.15, 0.5), turn);
  case 1:
  {
    // Upright at a point of the face's edge line y = 1: the face y = 1 holds its seam.
    *placement = "cylinder seam on a face";
    double const r = draw(0.1, 0.3);
    return maker.Cylinder(gp_Pnt(draw(0.2, 0.8), 1, draw(-0.3, 0.5)), gp_Pnt(p.X(), 1, draw(1.2, 1.5)), r, turn);
  }
  case 2:
  {
    *placement = "cylinder axis in a face";
    double const r = draw(0.1, 0.3);
    double const y = draw(0.2, 0.8);
    return maker.Cylinder(gp_Pnt(draw(-0.3, 0.4), y, 1), gp_Pnt(draw(0.6, 1.3), y, 1), r, turn);
  }
  case 3:
  {
    *placement = "cone apex on a face";
    gp_Dir const axis(draw(-1, 1), draw(-1, 1), draw(-1, 1) + 1e-3);
    double const h = draw(0.3, 0.8);
    return maker.Cone(p, p.Translated(h * gp_Vec(axis)), draw(0.1, 0.4), turn);
  }
  case 4:
  {
    // A turned box with one corner at the point.
    *placement = "box corner on a face";
    gp_Vec const extent(draw(0.2, 0.6), draw(0.2, 0.6), draw(0.2, 0.6));
    gp_Trsf const spin = Random_Turn(draw, gp_Pnt(0, 0, 0));
    gp_Trsf move;
    move.SetTranslation(gp_Vec(gp_Pnt(0, 0, 0), p));
    return maker.Box(gp_Pnt(0, 0, 0), extent, turn * move * spin);
  }
  default:
  {
    *placement = "torus centre on a face";
    gp_Dir const axis = random() % 2 ? gp_Dir(0, 0, 1) : gp_Dir(1, 0, 0);
    double const major = draw(0.2, 0.35);
    return maker.Torus(p, axis, major, major * draw(0.3, 0.6), turn);
  }
  }
}

// A solid touching the top face from outside: at a point, along a line or on part of it.
template <class Maker>
auto Touching_Top(Maker& maker, Draw const& draw, std::mt19937_64& random, std::string* placement)
{
  gp_Trsf const turn = Cube_Turn(random);
  double const x = draw(0.3, 0.7), y = draw(0.3, 0.7);
  switch (random() % 4)
  {
  case 0:
  {
    *placement = "sphere resting on a face";
    double const r = draw(0.1, 0.4);
    return maker.Sphere(gp_Pnt(x, y, 1 + r), r, turn);
  }
  case 1:
  {
    *placement = "cylinder lying on a face";
    double const r = draw(0.1, 0.3);
    return maker.Cylinder(gp_Pnt(0.2, y, 1 + r), gp_Pnt(0.8, y, 1 + r), r, turn);
  }
  case 2:
  {
    *placement = "box standing on a face";
    double const w = draw(0.1, 0.4);
    return maker.Box(gp_Pnt(x - w / 2, y - w / 2, 1), gp_Vec(w, w, draw(0.2, 0.6)), turn);
  }
  default:
    *placement = "box sharing an edge";
    return maker.Box(gp_Pnt(1, 1, draw(-0.2, 0.3)), gp_Vec(draw(0.3, 1), draw(0.3, 1), draw(0.3, 1)), turn);
  }
}

// A solid sunk into the top face by a shallow depth.
template <class Maker>
auto Shallow_Top(Maker& maker, Draw const& draw, std::mt19937_64& random, std::string* placement)
{
  static double const depths[] = {5e-4, 2e-3, 1e-2, 2e-2, 5e-2};
  double const depth = depths[random() % 5];
  gp_Trsf const turn = Cube_Turn(random);
  double const x = draw(0.3, 0.7), y = draw(0.3, 0.7);
  std::ostringstream d;
  d << depth;
  switch (random() % 3)
  {
  case 0:
  {
    *placement = "cylinder sunk " + d.str();
    double const r = 0.2;
    return maker.Cylinder(gp_Pnt(0.2, y, 1 + r - depth), gp_Pnt(0.8, y, 1 + r - depth), r, turn);
  }
  case 1:
  {
    *placement = "sphere sunk " + d.str();
    double const r = draw(0.1, 0.4);
    return maker.Sphere(gp_Pnt(x, y, 1 + r - depth), r, turn);
  }
  default:
  {
    *placement = "box corner sunk " + d.str();
    // A cube standing on its corner (0, 0, 0), moved down to the depth.
    gp_Trsf spin, move;
    spin.SetRotation(gp_Quaternion(gp_Vec(1, 1, 1), gp_Vec(0, 0, 1)));
    move.SetTranslation(gp_Vec(x, y, 1 - depth));
    double const s = draw(0.2, 0.4);
    return maker.Box(gp_Pnt(0, 0, 0), gp_Vec(s, s, s), turn * move * spin);
  }
  }
}

// A solid that coincides with the block of the given kind, or overlaps it on shared
// planes.
template <class Maker>
auto Coinciding(Maker& maker, Draw const& draw, std::mt19937_64& random, int blockKind, std::string* placement)
{
  if (random() % 2)
  {
    *placement = "coplanar overlap";
    return maker.Box(gp_Pnt(draw(0.2, 0.8), 0, 0), gp_Vec(1, 1, 1), gp_Trsf());
  }
  *placement = "coincident";
  return maker.Block(blockKind, gp_Trsf(), 1.0);
}

} // namespace SolidPlacements

#endif
