// Kelvane::WakedFarFieldBox: the bodies of a flow domain that is an explicit box: one
// far-field solid (the box with every input solid subtracted) followed by the wake sheets
// trimmed to the box, with the attributes the surface tessellation and the solver set-up
// read ("Wake" on the solid edges a wake leaves, "BCName", "->BoxFace", ".tParam" and
// "->Triangle" on the box faces, "Trefftz" and "->Floating" where a wake ends on the box).
//
// Contract:
// - Input bodies of solid type are the solids, of sheet type the wake sheets, others are
//   ignored; both lists keep the input order. "Wake" is added to the caller's solid edges.
// - box holds the kernel's box data: corner x, y, z, then the extents along x, y and z.
// - trefftz is cleared, then gets one entry per Trefftz-plane edge tagged: consecutive
//   numbers that start after the solid wake edges marked (each match counts).
// - The result holds the far-field body first, then one trimmed sheet per input sheet.
//   Its bodies are new kernel objects held by the caller until deleted (or their context
//   closes); everything made on the way is released before return.
// - "->Floating" holds 1 (the far-field body) and the 1-based index of the face of the
//   returned far-field body that is the same as the face the edge lies on (or, where the
//   kernel finds none the same, the face made from it).
// - Failures: AssertionException "bodies.size() > 0", "solids.size() > 0",
//   "wakes.size() == wakeslong.size()", and "floatingFace > 0" when the face an edge lies
//   on is no face of the returned far-field body; KelvaneAttributeException for a sheet
//   without a "Wake" string; KelvaneException for kernel failures. Nothing is rolled back.
// - Progress lines go to standard output. Not thread safe.
#ifndef VARN_MESHING_KVTESS_WAKEDFARFIELDBOX_H
#define VARN_MESHING_KVTESS_WAKEDFARFIELDBOX_H

#include <vector>

#include "Meshing/Kelvane/KVBody.h"

namespace VARN
{
namespace Kelvane
{

// Refuses wake sheets that the flow domain of WakedFarFieldBox cannot take: raises
// RuntimeException when a sheet among bodies leaves the box through any face but box face
// 1, the downstream face where the wakes end (only that face is triangulated around the
// wakes' end edges, and the Trefftz-plane integrals are taken there). The message names
// the sheet (its "Wake" string, else its position among the sheets), the face it leaves
// by, the downstream face, and what to change. Solids and other bodies are not looked
// at; the bodies are left as they are, and nothing made here outlives the call (a kernel
// failure raises KelvaneException). Not thread safe.
void checkWakesEndDownstream(const std::vector<KVBody<3>>& bodies, const std::vector<double>& box);

std::vector<KVBody<3>> WakedFarFieldBox(const std::vector<KVBody<3>>& bodies, const std::vector<double>& box,
                                        std::vector<int>& trefftz);

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KVTESS_WAKEDFARFIELDBOX_H
