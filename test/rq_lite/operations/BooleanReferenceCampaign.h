// The reference check of the curved Booleans: seeded random pairs and chains of solids
// (boxes, cylinders, cones, spheres, tori, a drilled block and a filleted block), made with
// the geometry kernel and OpenCASCADE and walked into a database as the export brings a
// model in, at model size 1 and at the default size. The second solid is placed at random
// over the first, or with a pole, a seam, an apex, an edge or a corner on one of the
// first's faces, touching it, coinciding with it, or sunk into it by a shallow cut. Every
// union, intersection and subtraction is compared with OpenCASCADE's Boolean of the same
// solids: the volume and the area (BRepGProp's adaptive integration to 1e-9) within the
// operands' own import error, an allowance for the imprint tolerance and, for the volume,
// one for the import's circle fits (ten times LargeSamePoint_ times the result's area),
// for the area one for the reference's own edges (each edge's tolerance times its length,
// on each face it bounds),
// and 40 random points over both operands' box classified against the reference result
// (BRepClass3d_SolidClassifier; points within 2e-3 of the box's size from its boundary
// skipped). The library's measures are taken at the default model size (see the source).
// Where a success disagrees, 3000 points of a seeded grid, and a 12 x 12 x 12 grid over
// each result's box (so that a small piece is judged too), are classified against both
// operand shapes and the side the operation gives them is the judge: a result on the
// wrong side of one is wrong; otherwise the disagreement counts only where OpenCASCADE's
// result is on the right side of every such point and of the points just off the faces
// of both results where ours is (a 7 x 7 grid over each face, moved to both sides by the
// margin, both operands farther than a quarter of it), and its union, intersection and
// subtraction add up in volume, its union and intersection in area (else its Boolean
// failed, as on some pairs of tori and where a cone's tip or a torus's bulge pokes
// shallowly out of the other operand).
//
// Counted as failures: a success whose result disagrees with the reference or fails its
// integrity check, or that answers "no interaction" where the solids' boundaries cross; a
// failure that changes or deletes an operand or leaves a result listed; a failure whose
// last message is not the Boolean's own statement of the cause (a text of
// "CurvedModelBooleaner::Model_Boolean:"). Refusals that say why are counted apart, by
// status.
//
// Run_BooleanReference runs operations until `count` have been made (a pair gives three,
// a chain two), from case `first` on; each case draws everything from CaseSeed(seed,
// index) and replays alone. The model size is set for a case and put back afterwards.
// Not thread safe (the kernel, the logger and the tolerances are shared).
#ifndef TEST_RQ_LITE_OPERATIONS_BOOLEANREFERENCECAMPAIGN_H
#define TEST_RQ_LITE_OPERATIONS_BOOLEANREFERENCECAMPAIGN_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace RQTest
{

struct BooleanReferenceTally
{
  std::size_t cases = 0;
  std::size_t operations = 0;
  std::size_t agreed = 0;             // successes that agree with the reference
  std::size_t disjoint = 0;           // "no interaction" answered for solids that do not cross
  std::size_t refused = 0;            // failures that say why and leave the operands alone
  std::size_t referenceFailed = 0;    // operations OpenCASCADE itself could not make (not compared)
  std::size_t importFailed = 0;       // cases whose solids could not be brought in
  std::size_t wrongSuccess = 0;
  std::size_t changedOperand = 0;
  std::size_t internalMessage = 0;
  std::map<int, std::size_t> refusedByStatus;
  std::map<std::string, std::size_t> operationsByPlacement;
  std::map<std::string, std::size_t> refusedByPlacement;
  std::map<std::string, std::size_t> disjointByPlacement;
  double worstVolumeRatio = 0.0;  // the largest volume difference over its bound among the agreed
  double worstAreaRatio = 0.0;
  double slowestSeconds = 0.0;
  std::size_t slowestCase = 0;
  std::vector<std::string> failures;  // one line per failure: seed, case, what and why
  // One line per operation: its case, placement and operation, how it was judged, its
  // status and its result's volume and area to the last bit (the same inputs give the same
  // line).
  std::vector<std::string> answers;

  std::size_t Failures() const { return wrongSuccess + changedOperand + internalMessage; }
};

// A solid of a kept case: a kind, its kernel data (KV_makeSolidBody's values; the
// blocks take none) and the placement it is moved by (none, or the 3 x 4 matrix row by
// row, as the campaign's turns place its solids).
struct ReferenceSolid
{
  enum Kind
  {
    Box,        // corner, extents
    Cylinder,   // axis start, axis end, radius
    Cone,       // apex, base centre, base radius
    Sphere,     // centre, radius
    Torus,      // centre, axis, major and minor radius
    Drilled,    // the unit box drilled along z
    Filleted    // the unit box with its vertical and top edges rounded
  } kind;
  std::vector<double> data;
  std::vector<double> place{};
};

// What one Boolean (0 union, 1 intersection, 2 subtraction) of two solids at a model size
// and a tolerance came to, judged as the campaign judges it.
struct ReferenceVerdict
{
  enum Kind
  {
    Agreed,
    Disjoint,
    Refused,
    ReferenceFailed,
    WrongSuccess,
    ChangedOperand,
    InternalMessage,
    NotBroughtIn
  } kind = Agreed;
  int status = 0;
  std::string why;  // the failure, or the refusal's message
  double volume = 0.0;           // of the result (on a success)
  double referenceVolume = 0.0;  // of OpenCASCADE's result
};

ReferenceVerdict Check_BooleanPair(ReferenceSolid const& first, ReferenceSolid const& second, int op,
                                   double modelSize, double tolerance);

// Runs the campaign (see above); each failure is also written to `log` when given. With
// `onFacesOnly` the first solid is always a block and the second is placed on its faces
// (features, touching, shallow cuts, coincident and coplanar), without random pairs and
// chains.
BooleanReferenceTally Run_BooleanReference(std::uint64_t seed, std::size_t count, std::size_t first,
                                           std::ostream* log, bool onFacesOnly = false);

// One line per figure of the tally.
void Print_BooleanReference(BooleanReferenceTally const& tally, std::ostream& out);

// Blocks taken from the heap, a third of them given back, to be held while a campaign
// runs: each layout (0 takes none) puts the entities that the operations make at other
// addresses, and the answers must not change with it.
std::vector<std::unique_ptr<char[]>> HeapLayout(int layout);

} // namespace RQTest

#endif
