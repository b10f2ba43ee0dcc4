// Tests of curved regions and shells: creation through the class and the curved factory,
// the place of a positive shell, the sign and containment checks with their messages, the
// sign byte of the record (unasked signs written as unknown and computed after reading).
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedRegion.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedShell.h"
#include "rq/curved/CurvedTopologyFactory.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::CurvedModel;
using RQ::CurvedRegion;
using RQ::CurvedShell;
using RQ::Error;
using RQ::Shell;

namespace
{

// The cached sign of a shell, read without computing it.
struct SignPeek : CurvedShell
{
  // No SignPeek object is ever made. The member pointer is formed through the derived struct,
  // where a protected member of the base may be named, but its type belongs to Shell, so it can be
  // applied to any shell the caller holds, also one read from a file.
  static Sign Cached(Shell const* shell)
  {
    Sign (Shell::*const cached)() const = &SignPeek::Inquire_Sign_;
    return (shell->*cached)();
  }
};

// A fresh model with the region it starts with and one finite region added. The destructor deletes
// the model, so a test has to delete just what it made outside this model.
struct Scene
{
  CurvedModel* model = nullptr;
  CurvedRegion* infinite = nullptr;
  CurvedRegion* finite = nullptr;

  // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
  // allow. The infinite region is fetched before the finite one is made, so entry 0 can only be
  // the region the new model came with.
  Scene()
  {
    EXPECT_EQ(CurvedModel::Op_Create(&model), Error::No_errors);
    infinite = CurvedRegion::Downcast(First_Region());
    EXPECT_EQ(CurvedRegion::Op_Create(model, false, &finite), Error::No_errors);
  }
  ~Scene() { EXPECT_EQ(model->Delete(), Error::No_errors); }
  RQ::Region* First_Region() const
  {
    RQ::EntityList<RQ::Region> regions;
    model->Inquire_Regions(&regions, nullptr);
    return regions[0];
  }
  CurvedShell* Shell_In(CurvedRegion* region, Shell::Sign sign) const
  {
    CurvedShell* shell = nullptr;
    EXPECT_EQ(CurvedShell::Op_Create(region, sign, &shell), Error::No_errors);
    return shell;
  }
};

} // namespace

TEST(CurvedShell, FactoryMakesCurvedRegionsAndShellsOfCurvedOwnersOnly)
{
  Scene scene;
  RQ::TopologyFactory const* const factory = RQ::CurvedTopologyFactory::Instance();
  RQ::Region* region = nullptr;
  ASSERT_EQ(factory->Create_Region(scene.model, false, &region), Error::No_errors);
  ASSERT_NE(CurvedRegion::Downcast(region), nullptr);
  EXPECT_EQ(region->Inquire_Model(), scene.model);
  RQ::Shell* shell = nullptr;
  ASSERT_EQ(factory->Create_Shell(region, Shell::SIGN_UNKNOWN, &shell), Error::No_errors);
  ASSERT_NE(CurvedShell::Downcast(shell), nullptr);
  EXPECT_EQ(shell->Inquire_Region(), region);
  // Neither creation nor the downcast may settle the sign; it stays unknown until it is asked for.
  EXPECT_EQ(SignPeek::Cached(shell), Shell::SIGN_UNKNOWN);
  // Owners of another family are refused, with nothing made.
  RQ::Region* refused = reinterpret_cast<RQ::Region*>(&refused);
  // The pointer goes in non-null, so finding null afterwards proves that the refusing factory
  // wrote to it instead of leaving it alone. The shell and edge refusals below are set up the same
  // way.
  EXPECT_EQ(factory->Create_Region(nullptr, true, &refused), Error::Invalid_specification);
  EXPECT_EQ(refused, nullptr);
  RQ::Shell* refusedShell = shell;
  EXPECT_EQ(factory->Create_Shell(nullptr, 0, &refusedShell), Error::Invalid_specification);
  EXPECT_EQ(refusedShell, nullptr);
  // Sheets are made unlinked, as curved sheets.
  RQ::Sheet* const sheet = factory->Construct_Sheet();
  ASSERT_NE(RQ::CurvedSheet::Downcast(sheet), nullptr);
  EXPECT_EQ(sheet->Inquire_FirstFace(), nullptr);
  EXPECT_EQ(sheet->Inquire_Shell(true), nullptr);
  // The sheet hangs in no shell, so deleting the scene's model would not reach it.
  EXPECT_EQ(sheet->Delete(), Error::No_errors);
  // Edges are made between curved vertices only.
  RQ::Edge* edge = reinterpret_cast<RQ::Edge*>(&edge);
  EXPECT_EQ(factory->Create_Edge(nullptr, nullptr, nullptr, &edge), Error::Invalid_specification);
  EXPECT_EQ(edge, nullptr);
  RQ::Model* model = nullptr;
  ASSERT_EQ(factory->Create_Model(&model), Error::No_errors);
  ASSERT_NE(CurvedModel::Downcast(model), nullptr);
  EXPECT_EQ(model->Delete(), Error::No_errors);
}

TEST(CurvedShell, PositiveShellBecomesTheFirstShellOfItsRegion)
{
  Scene scene;
  // Made before the positive shell, so creation order alone would leave the negative one first.
  CurvedShell* const negative = scene.Shell_In(scene.finite, Shell::SIGN_NEGATIVE);
  CurvedShell* const positive = scene.Shell_In(scene.finite, Shell::SIGN_POSITIVE);
  EXPECT_EQ(scene.finite->Inquire_FirstShell(), positive);
  EXPECT_TRUE(positive->Inquire_Outer());
  EXPECT_FALSE(negative->Inquire_Outer());
  EXPECT_EQ(SignPeek::Cached(positive), Shell::SIGN_POSITIVE);
  // A second positive shell goes last behind the known positive one.
  CurvedShell* const another = scene.Shell_In(scene.finite, Shell::SIGN_POSITIVE);
  EXPECT_EQ(scene.finite->Inquire_FirstShell(), positive);
  EXPECT_FALSE(another->Inquire_Outer());
}

TEST(CurvedShell, ChecksTheSignForTheShellsPlace)
{
  // The place of the last shell decides which rule it meets. In the infinite region it counts as
  // inner even when it is the first; in a finite region the first shell is outer and one behind a
  // positive shell is inner. With {positive, positive} the second shell is therefore inner, and
  // its positive sign is the error.
  struct Case
  {
    char const* name;
    bool finite;
    std::vector<Shell::Sign> signs;  // created in this order; the last one is checked
    Error expected;
    std::vector<std::string> messages;
  };
  std::vector<Case> const cases = {
    {"negative shell of the infinite region", false, {Shell::SIGN_NEGATIVE}, Error::No_errors, {}},
    {"empty shell computed open", false, {Shell::SIGN_UNKNOWN}, Error::No_errors, {}},
    {"positive shell of the infinite region", false, {Shell::SIGN_POSITIVE}, Error::Invalid_topology,
     {"Inner Shell has unexpected sign (positive) based on Region (infinite) - should be non-positive!\n"}},
    {"positive outer shell of a finite region", true, {Shell::SIGN_POSITIVE}, Error::No_errors, {}},
    {"negative outer shell of a finite region", true, {Shell::SIGN_NEGATIVE}, Error::Invalid_topology,
     {"Outer Shell has unexpected sign (non-positive) based on Region (finite) - should be positive!\n"}},
    {"positive inner shell of a finite region", true, {Shell::SIGN_POSITIVE, Shell::SIGN_POSITIVE},
     Error::Invalid_topology,
     {"Inner Shell has unexpected sign (positive) based on Region (finite) - should be non-positive!\n"}},
    // The containment test of an inner shell without sheets fails (no extents): that
    // failure is the check's answer.
    {"empty inner shell of a finite region", true, {Shell::SIGN_POSITIVE, Shell::SIGN_NEGATIVE},
     Error::No_extents, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Scene scene;
    CurvedRegion* const region = c.finite ? scene.finite : scene.infinite;
    ASSERT_NE(region, nullptr);
    CurvedShell* checked = nullptr;
    for (Shell::Sign sign : c.signs)
      checked = scene.Shell_In(region, sign);
    RQTest::RecordingErrorHandler log;
    RQ::Array<RQ::EntityError> errors;
    // A leftover entry goes in and size 0 is expected even for the failing cases: the check
    // empties the list, and these failures show in the return value and the messages, not as list
    // entries.
    errors.Append(RQ::EntityError());
    EXPECT_EQ(checked->Check_Integrity(0, &errors), c.expected);
    EXPECT_EQ(errors.Size(), 0);
    // The whole list is compared, so a case without messages also fails on an unexpected error
    // text.
    EXPECT_EQ(log.Texts("error"), c.messages);
    // The region answers its shells' last failure.
    RQTest::RecordingErrorHandler quiet;
    // With {positive, negative} the first shell passes its check, yet the region still has to
    // return No_extents from the second.
    EXPECT_EQ(region->Check_Integrity(0, nullptr), c.expected);
  }
}

TEST(CurvedShell, InfiniteRegionOfANewModelChecksClean)
{
  Scene scene;
  RQ::Array<RQ::EntityError> errors;
  errors.Append(RQ::EntityError());
  // The region has no shells yet, so there is nothing to fail on, but the list handed in must
  // still be emptied.
  EXPECT_EQ(scene.infinite->Check_Integrity(0, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
}

TEST(CurvedShell, UnaskedSignIsWrittenUnknownAndComputedAfterReading)
{
  varntest::ScratchFolder const folder("rq_curved_shell");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    Scene scene;
    // Two equal shells, of which just the second has its sign asked before writing. Their order
    // matters: after reading they are told apart by index 0 and 1.
    CurvedShell* const unasked = scene.Shell_In(scene.infinite, Shell::SIGN_UNKNOWN);
    CurvedShell* const asked = scene.Shell_In(scene.infinite, Shell::SIGN_UNKNOWN);
    Shell::Sign sign = Shell::SIGN_UNKNOWN;
    // Asking computes the sign and caches it; a shell without sheets comes out as open.
    ASSERT_EQ(asked->Inquire_Sign(&sign), Error::No_errors);
    EXPECT_EQ(sign, Shell::SIGN_OPEN);
    EXPECT_EQ(SignPeek::Cached(unasked), Shell::SIGN_UNKNOWN);
    CurvedModel* read = nullptr;
    RQTest::Write_AndReadBack(scene.model, folder.file(ascii ? "shells.xml" : "shells.bin"), ascii, &read);
    ASSERT_NE(read, nullptr);
    // Writing computed nothing.
    EXPECT_EQ(SignPeek::Cached(unasked), Shell::SIGN_UNKNOWN);
    RQ::EntityList<RQ::Shell> shells;
    read->Inquire_Shells(&shells, nullptr);
    ASSERT_EQ(shells.Size(), 2);
    EXPECT_EQ(SignPeek::Cached(shells[0]), Shell::SIGN_UNKNOWN);
    EXPECT_EQ(SignPeek::Cached(shells[1]), Shell::SIGN_OPEN);
    // The record gave no sign for this shell, so the first question computes it from the read
    // model and leaves it cached.
    ASSERT_EQ(shells[0]->Inquire_Sign(&sign), Error::No_errors);
    EXPECT_EQ(sign, Shell::SIGN_OPEN);
    EXPECT_EQ(SignPeek::Cached(shells[0]), Shell::SIGN_OPEN);
    EXPECT_EQ(read->Delete(), Error::No_errors);
  }
}

TEST(CurvedShell, ClassificationWithoutSheetsFollowsTheShellSign)
{
  // No sheet: every ray misses. A negative shell holds the point in its region; the model
  // without sheets puts it outside, in its infinite region.
  Scene scene;
  CurvedShell* const shell = scene.Shell_In(scene.infinite, Shell::SIGN_NEGATIVE);
  RQ::Array<RQ::Vector3D> points;
  points.Append(RQ::Vector3D(1.0, 2.0, 3.0));
  RQ::Array<RQ::IsectProjPoint> hits;
  RQ::Array<RQ::SetClassification> classes;
  // A fixed seed repeats the same std::rand sequence, so rays drawn from it do not vary between
  // runs.
  std::srand(7);
  EXPECT_EQ(shell->Classify_Coords(points, hits, classes), Error::No_errors);
  ASSERT_EQ(hits.Size(), 1);
  ASSERT_EQ(classes.Size(), 1);
  EXPECT_EQ(classes[0], RQ::SetClassification_In);
  EXPECT_EQ(hits[0].end1.entity, scene.infinite);
  // The arrays still hold the first call's results. One class afterwards shows that the call
  // replaces them instead of appending.
  EXPECT_EQ(scene.model->Classify_Coords(points, hits, classes), Error::No_errors);
  ASSERT_EQ(classes.Size(), 1);
  EXPECT_EQ(classes[0], RQ::SetClassification_Out);
  EXPECT_EQ(hits[0].end1.entity, scene.infinite);
}
