// The sample wing's model, made through the kernel layer: a rectangular wing of chord 1
// and span 6 (aspect ratio 6) along y, centred at the origin, leading edge at x = 0, with
// symmetric four-digit sections closed to a sharp trailing edge, and its wake, a sheet in
// the chord plane from the trailing edge downstream, in a far-field box. makeWing saves
// it for the build; the convergence bench makes it with other boxes and wake spacings.
//
// Contract:
//  - makeWingModel returns two bodies, held by the caller (released with the context):
//    the flow domain (the box less the wing: its upstream face grouped "Inflow", the
//    others "Outflow", the downstream one, where the wake ends, marked "->Triangle"; each
//    with the shape's box tessellation as ".tParam" when it asks for one; the
//    wing's faces grouped "Wing"; "Wake" on the trailing edge) and the wake sheet (group
//    "Wake" on its face with the shape's wake tessellation as ".tParam"; "Kutta" on the
//    trailing edge, "Trefftz" with "->Floating" on its downstream edge, which gets the
//    shape's number of cosine-spaced interior points as ".tPos", "TrailingVortex" on its
//    sides). Both bodies carry the reference area, chord and span.
//  - Lengths are in chords. The thickness must lie in (0, 0.5), the box must hold the wing
//    with its downstream face behind the trailing edge; kernel failures raise
//    std::runtime_error naming the call.
//  - Not thread safe (the kernel layer is not).
#ifndef EXAMPLES_WING_WINGMODEL_H
#define EXAMPLES_WING_WINGMODEL_H

#include <array>
#include <vector>

#include "Meshing/Kelvane/KVBody.h"
#include "Meshing/Kelvane/KVContext.h"

namespace wing
{

struct WingShape
{
  // Section thickness, a fraction of the chord.
  double thickness = 0.12;
  // The far field: corner and extents (x downstream, z up). The wake ends on its
  // downstream face x = 11, ten chords behind the wing, where the Trefftz plane takes the
  // induced drag. The face's condition (no normal flow) mirrors the wing's bound vortex
  // and ends its trailing vortices: at five chords that raised the induced drag by 7 %
  // and the lift by 1 %, the span efficiency 5 % below a vortex-lattice value; at ten it
  // is within 1 % of it. The sides lie three spans and fifteen chords away
  // (bench/WingConvergence_bench.cpp).
  std::array<double, 6> farField{{-10, -20, -15, 21, 40, 30}};
  // The wake's interior carries a potential jump that does not change downstream: its own
  // tessellation parameters (edge length, sag, angle in degrees; lengths in chords) keep
  // it coarse, so that the volume mesh is fine only near the wing and the wake's edges.
  std::array<double, 3> wakeTessellation{{0.5, 0.1, 30.0}};
  // The box faces' tessellation parameters (edge length, sag, angle in degrees; lengths
  // in chords), written on them as ".tParam" in place of the far-field box's own (half
  // its smallest extent, 10.5 chords); an edge length of 0 keeps the box's own. The
  // volume mesh takes its sizes from the surface points, so that these faces set it
  // between the wing and the box: at 10.5 chords it is about 2 chords coarse a few chords
  // from the wing and the lift 4 to 5.5 % below a panel method's. The build makes the
  // thin wing at 3.5 chords and the sample wing at 4.2 (makeWing's third argument), where
  // its case gives CLtot and CLa 2.4 % below the panel method's in a 2.7 GiB peak; finer
  // faces add memory faster than lift (the README's "The box faces").
  std::array<double, 3> boxTessellation{{3.5, 0.1, 30.0}};
  // The induced drag is integrated along the wake's end in the Trefftz plane, where the
  // jump falls to zero at the tips like a square root: that edge gets its interior points
  // at these many cosine-spaced parameters, clustered at the tips. With half as many the
  // volume mesh at the Trefftz plane is coarse enough to move the induced drag by 3 to 5 %
  // and to give a span efficiency above 1 in a box twice as large; twice as many change
  // it by less than 3 % (bench/WingConvergence_bench.cpp, with the downstream face five
  // chords behind the wing).
  int trefftzPoints = 120;
};

// The shape's far-field box scaled by factor about the wing's centre (mid-chord and
// mid-span), the rest unchanged.
WingShape scaledBox(const WingShape& shape, double factor);
// The shape's box with its lateral and vertical extents scaled by factor about the
// wing's centre, its upstream and downstream faces kept, the rest unchanged.
WingShape scaledSides(const WingShape& shape, double factor);
// The shape with the box's downstream face distance chords behind the trailing edge, the
// rest unchanged.
WingShape withOutflow(const WingShape& shape, double distance);
// The shape with the box's upstream face distance chords ahead of the leading edge, the
// rest unchanged.
WingShape withInflow(const WingShape& shape, double distance);

std::vector<VARN::Kelvane::KVBody<3>> makeWingModel(const VARN::Kelvane::KVContext& context, const WingShape& shape);

} // namespace wing

#endif
