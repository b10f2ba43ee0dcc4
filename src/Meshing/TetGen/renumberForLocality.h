// renumberForLocality: a tet mesh record (TetGen's output form: points, tets, their
// neighbours, faces with their two tets and markers) renumbered so that walking its tets,
// faces or points in order walks space, and so memory, nearly in order. The mesher's own
// order follows its insertion history, which scatters neighbouring tets and points over
// the whole arrays once the mesh outgrows the caches; every later pass over the grid
// (its groups, the field DOFs, the pattern, the assembly) pays for that in misses.
//
// The order: tets by the Morton key of their centroid on a grid of 2^11 steps per axis
// over the points' box (ties in the mesher's order); the points from nFixed on by their
// first appearance in the tets so ordered, corners in stored order (a point in no tet
// after them, in the mesher's order); faces by the smaller of their tets' new numbers (a
// face with one tet by that one's; ties in the mesher's order). The points before nFixed
// keep their numbers, since other tables (the surface tessellation) are indexed by them,
// and so does the corner order within each tet and face, so orientations, the neighbour
// held opposite each corner and the first tet of each face stay what they were.
//
// Contract: out holds numberofpoints points, numberoftetrahedra tets of four corners with
// their neighbour list (-1 for none), numberoftrifaces faces with their adjacent tets (-1
// for none) and markers, numbered from 0, and no other per-point, per-tet or per-face
// list; anything else raises AssertionException before out is changed. The lists are
// replaced by arrays allocated with array new, as the record's release expects. Linear
// in the mesh size; single-threaded.
#ifndef VARN_MESHING_TETGEN_RENUMBERFORLOCALITY_H
#define VARN_MESHING_TETGEN_RENUMBERFORLOCALITY_H

#include <tetgen.h>

namespace VARN
{
namespace Kelvane
{

void renumberForLocality(tetgenio& out, int nFixed);

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_TETGEN_RENUMBERFORLOCALITY_H
