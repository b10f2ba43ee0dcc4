// Shell: one connected boundary of a region, made of sheet sides, realised by the curved
// and the mesh families.
//
// Members: sr_p_, the region that owns the shell (null while detached), with sr_prev_p_
// and sr_next_p_, its links in the region's shell ring; sst_p_, the first sheet of the
// shell's sheet ring (null without sheets); s_sign_data_, the cached sign record. A new
// shell has all links null and no sign record.
//
// The sheet ring is threaded through the sheets' side links (see Sheet.h). Walking from
// sheet S in shell H: S's front next when S's front shell is H, else its back next when
// that is set, else its front next. In H the side byte of S is 1 exactly when S's front
// shell is not H; a sheet with both sides in H gives two oriented sheets, (S, 0) then
// (S, 1). Faces take the side byte of the oriented sheet through which they are reached.
//
// Sign: 0 SIGN_UNKNOWN, 1 SIGN_POSITIVE (a finite region's outer boundary), 2 SIGN_NEGATIVE
// (a cavity, or the boundary of the unbounded outside), 3 SIGN_OPEN (encloses no volume).
// Inquire_Sign computes it on first demand and caches it with the computation's status;
// Inquire_Sign_ reads the cache only. The computation: the side rule (when asked: every
// sheet held by its back side is positive, every one by its front side negative), then
// the neighbour rule (when every other shell of the model lies across this one's sheets
// and all have one cached sign, positive or negative, this shell gets the other one), then
// the volume rule (the signed enclosed volume V against L^3, L = Tolerance::
// LargeSamePoint_: V > L^3 positive, -V > L^3 negative, else open).
//
// Inquiries follow the library's list convention (with a count pointer only the count is
// set; else the list is emptied and filled). Edges, vertices and strings come out each
// once, in first-seen order over the sheets in ring order, each sheet's list read from its
// last element to its first.
//
// Native record (after the realisation's header): the UIDs of sr_p_, sr_next_p_ and
// sst_p_, then the cached sign as one byte (0 when none is cached; writing never computes
// it). A non-zero byte read back becomes the cached sign with status 0.
//
// Messages: "Shell::Compute_Sign:  sheetSideIndicatesSign, but Sheet orientations do not
// match!\n" (warning); "Shell::Op_Transfer_OrientedSheets:  Oriented Sheets in different
// Shells!\n" and "Shell::Op_Merge:  Shells in different Models!\n" (2089);
// "Shell::Compute_MassProperties:  Unable to accurately compute integral for %s\n"
// (warning); the integrity check's "Shell contains no Sheets!\n" (warning), "Shell has
// SIGN_UNKNOWN!\n", "sr_p_ invalid!\n", "sts_p_ invalid!!\n" and "%s with %d Sheets has 0
// Strings!!\n" (3074), then its connectivity test (the oriented faces connected to the
// first oriented face, unless the model is a mesh model holding compressed sheets):
// "Shell is empty!\n", "Adjacent oriented Sheets do not belong to this Shell!\n", "Sheet
// contains multiple islands of Faces!\n" and "Shell does not span the full range of
// connected oriented Sheets!\n" (2089, ending the check).
//
// Ownership: a region owns its shells; a shell owns its sign record and holds its sheets
// by side (killing the shell kills them). Operations roll nothing back.
//
// Threads: topology editing takes no lock (one thread per model). The sign is computed at
// most once per reset under the sign cache's own mutex; Reset_Sign takes no lock and must
// not overlap a reader.
#ifndef RQ_TOPOLOGY_SHELL_H
#define RQ_TOPOLOGY_SHELL_H

#include <cstdint>

#include "rq/base/Array.h"
#include "rq/base/MassProperties.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityList.h"
#include "rq/object/LazyPointer.h"
#include "rq/topology/Topology.h"

namespace RQ
{

class Coedge;
class Edge;
class Face;
class IsectProjPoint;
class Loop;
class Model;
class NativeFileReader;
class Region;
class Sheet;
class String;
class Vertex;

class Shell : public Topology
{
  RQ_DECLARE_CLASSID(Shell)

public:
  enum Sign : std::int32_t
  {
    SIGN_UNKNOWN = 0,
    SIGN_POSITIVE = 1,
    SIGN_NEGATIVE = 2,
    SIGN_OPEN = 3
  };
  // The cached sign and the status of the computation that gave it (0 when it was set by
  // Op_Create or read from a file).
  struct SignData
  {
    Sign sign = SIGN_UNKNOWN;
    Error status;
  };

  // "unknown", "positive", "negative", "open"; "undefined" for any other value.
  static char const* Sign_Inquire_Description(Sign sign);

  Entity* Copy(bool share) const override;

  Region* Inquire_Region() const { return sr_p_; }
  // The model of the region (null while detached).
  Model* Inquire_Model() const;
  Shell* Inquire_NextInRegion() const { return sr_next_p_; }
  // True when the shell is its region's first shell.
  bool Inquire_Outer() const;

  // The sign, computed on first demand; the status of that computation.
  Error Inquire_Sign(Sign* sign) const;

  // The first sheet with its side byte (null with side 0 for an empty shell); its first
  // face with that side byte (null when the shell has no sheet).
  Sheet* Inquire_AnyOrientedSheet(unsigned char* side) const;
  Face* Inquire_AnyOrientedFace(unsigned char* side) const;
  // Ring order, each sheet once.
  void Inquire_Sheets(EntityList<Sheet>* sheets, int* count) const;
  // Ring order; a sheet held by both sides gives (sheet, 0) then (sheet, 1).
  void Inquire_OrientedSheets(EntityList<Sheet>* sheets, Array<unsigned char>* sides, int* count) const;
  // The sheets' faces and loops, sheet by sheet in ring order.
  void Inquire_Faces(EntityList<Face>* faces, int* count) const;
  void Inquire_OrientedFaces(EntityList<Face>* faces, Array<unsigned char>* sides, int* count) const;
  void Inquire_Loops(EntityList<Loop>* loops, int* count) const;
  // Distinct entities of the sheets (see above).
  void Inquire_Edges(EntityList<Edge>* edges, int* count) const;
  void Inquire_Vertices(EntityList<Vertex>* vertices, int* count) const;
  void Inquire_Strings(EntityList<String>* strings, int* count) const;

  // The union of the sheets' boxes (nothing cached here); the empty box with 2090 when no
  // sheet has one and none reported a status, else the last non-zero status of a sheet.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;

  // Mass properties of the enclosed volume: the sum of the parts of the oriented sheets
  // that the shell holds by one side only, about the centre of the region's box. `what`
  // selects the properties (MassProperties::What); with `perPart` each sheet gets the
  // whole tolerance, else its share by face count.
  Error Compute_MassProperties(double density, int what, double tolerance, bool perPart,
                               MassProperties* properties) const;

  // Classifies every point against the volume bounded by this shell alone: the two arrays
  // are sized to the points and receive, per point, an intersection record and a class.
  // Supplied by the realisations; their status.
  virtual Error Classify_Coords(Array<Vector3D> const& points, Array<IsectProjPoint>& records,
                                Array<SetClassification>& classes) const = 0;

  // Kills the shell's sheets (and with them what the sheets own; a sheet whose other side
  // bounds another shell merges that shell in first) and then the shell.
  Error Op_Kill();
  // This shell absorbs `other`: its sheet sides move here and it is killed; the regions
  // are merged when they differ. 2089 for shells of different models; a shell merged
  // with itself stays as it is (0).
  Error Op_Merge(Shell* other);
  // Splits the shell into its connected parts: every sheet is first separated into its
  // connected sheets (the last failure of these is the result unless a later step fails),
  // then each connected set of oriented faces that is not the whole of what is left moves
  // into a new shell of the region, appended to `shells`. With a face given the first new
  // shell holds the part of that face used with `side`; this shell keeps the last part.
  // Errors (2089): "INTERNAL ERROR:  Shell::Op_Separate:  Shell is empty!\n", "...:  Adjacent
  // oriented Sheets do not belong to this Shell!\n", "...:  Sheet contains multiple islands
  // of Faces!\n". Shells split off before a failure stay in the list.
  Error Op_Separate(EntityList<Shell>* shells, Face* face, unsigned char side);

  // Merge the shells that meet across the coedge (on `side`), around the loop's coedges
  // or around the edge's coedges. `resetSigns` also resets the signs of the shells met;
  // `merges` receives the number of merges. The first error stops.
  static Error Op_OrientedCoedge_Merge_Shells(Coedge const* coedge, unsigned char side, bool resetSigns,
                                              int* merges);
  static Error Op_Loop_Merge_Shells(Loop const* loop, bool resetSigns, int* merges);
  static Error Op_Edge_Merge_Shells(Edge const* edge, bool resetSigns, int* merges);

protected:
  Shell() = default;
  ~Shell() override = default;

  // Links a freshly constructed shell into the region. A positive shell goes first when
  // the region's first shell is not cached positive; every other shell goes last. Any sign
  // but SIGN_UNKNOWN is cached with status 0. 0.
  Error Op_Create(Region* region, Sign sign);
  // Moves the listed sheet sides into this shell; they must all lie on one source shell
  // (else 2089, nothing moves), which is killed when it is left empty.
  Error Op_Transfer_OrientedSheets(EntityList<Sheet> const* sheets, Array<unsigned char> const* sides);
  // Moves the listed sheet sides into a new shell of the family, without a sign, appended
  // to this shell's region; resets this shell's sign; one SplitEvent.
  Error Op_Split(EntityList<Sheet> const* sheets, Array<unsigned char> const* sides, Shell** made);

  // Nothing to move; 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Error Write_Native(NativeFileWriter* writer) const override;
  static Error Read_Native(NativeFileReader const* reader, Shell* shell);
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // Parents: the sheets; children: the region. The first non-zero status.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;

  // Links the sheet's front side (true) or back side into the ring and makes this shell
  // that side's shell. Into an empty ring the sheet becomes the first; otherwise it goes
  // right after the first sheet. A sheet whose other side is already here keeps its place.
  void Low_Add_Sheet(Sheet* sheet, bool front);
  // Unlinks the shell from its region's ring and clears its three region links.
  void Low_Remove_From_Region();
  // Drops the cached sign; the next Inquire_Sign computes it again.
  void Reset_Sign();
  // The sign computation (rules above); `sheetSideIndicatesSign` enables the side rule.
  Error Compute_Sign_(Sign* sign, bool sheetSideIndicatesSign) const;
  // The cached sign, SIGN_UNKNOWN when none is cached; never computes.
  Sign Inquire_Sign_() const;
  // The sign cache's compute function: Compute_Sign_ without the side rule.
  static SignData Compute_SignData(Shell const* shell);
  // The shell's checks as a member of `region` (messages above).
  Error Internal_Check_Integrity(Region const* region) const;
  Sheet* Inquire_AnySheet_() const { return sst_p_; }

  Region* sr_p_ = nullptr;
  Shell* sr_prev_p_ = nullptr;
  Shell* sr_next_p_ = nullptr;
  Sheet* sst_p_ = nullptr;
  LazyPointer<SignData, Shell, &Shell::Compute_SignData> s_sign_data_;

private:
  // The next sheet after `sheet` in this shell's ring, and the links of `sheet` that
  // belong to this ring.
  Sheet* Ring_Next_(Sheet const* sheet) const;
  Sheet*& Ring_NextLink_(Sheet* sheet) const;
  Sheet*& Ring_PrevLink_(Sheet* sheet) const;
  // Separates every sheet of the shell into its connected sheets; the last failure.
  Error Separate_Sheets_();
  // True for a mesh shell whose model holds sheets in compressed form (the connectivity
  // check is left to the compressed forms then).
  bool Inquire_CompressedModel_() const;
  // The connectivity part of the check: the oriented faces connected to the shell's first
  // oriented face must make up whole sheets, all bounding this shell, and all of them.
  // Answers `result` when they do.
  Error Check_Connectivity_(Error result) const;
  // The box of the shell's region: the union of its shells' boxes (the shell's own when it
  // is in no region).
  Error Inquire_RegionExtentBox_(IntervalVector3D& box) const;
  // Brings the other shell's region into this one's (the model's first region absorbs the
  // other): a MergeEvent, the absorbed region's shells move to the end of the survivor's
  // ring, and the emptied region leaves the model and is deleted. It stands in for the
  // region's own merge until regions have one.
  Error Merge_Regions_(Shell* other);

  friend class Coedge;
  friend class ComplexTopologyInquirer;
  friend class Edge;
  friend class Face;
  friend class Loop;
  friend class Model;
  friend class Region;
  friend class Sheet;
  friend class TopologyStatisticsGather;
  friend class Vertex;
};

} // namespace RQ

#endif
