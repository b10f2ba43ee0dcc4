// Small realisations of the abstract topology classes for the topology tests, standing in
// for the curved and mesh families. TestRealisation<Base, curved> fills in what a
// realisation must supply (description, box, check, copy, scan, mapping, record, factory)
// and answers `curved` from Is_CurvedTopology; each test class then exposes the links of
// its base that the tests read. TestSolid is a solid whose extent entity the test chooses.
//
// Entities are made with new and leave through Entity::Delete. TestModel::Test_DeleteAll
// takes the model's rings apart and deletes every entity linked into it, then the model.
#ifndef TEST_RQ_LITE_TOPOLOGY_TOPOLOGYTESTREALISATIONS_H
#define TEST_RQ_LITE_TOPOLOGY_TOPOLOGYTESTREALISATIONS_H

#include <atomic>
#include <functional>

#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/object/EntityError.h"
#include "rq/object/NativeFileReader.h"
#include "rq/topology/Coedge.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Model.h"
#include "rq/topology/Region.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/Shell.h"
#include "rq/topology/Solid.h"
#include "rq/topology/String.h"
#include "rq/topology/TemporaryString.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/topology/Vertex.h"
#include "rq/topology/Wire.h"

namespace RQTest
{

template<class Base, bool curved>
class TestRealisation : public Base
{
public:
  bool Is_CurvedTopology() const override { return curved; }
  // No operation of these tests makes entities through a factory.
  RQ::TopologyFactory const* Inquire_Factory() const override { return nullptr; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override
  {
    box = RQ::IntervalVector3D::Invalid();
    return RQ::Error::No_extents;
  }
  RQ::Error Check_Integrity(int level, RQ::Array<RQ::EntityError>* errors) const override
  {
    return RQ::Entity::Check_Integrity(level, errors);
  }
  // The base's transform slot, called as the entity transformer calls it.
  RQ::Error Test_InternalTransform() { return this->Internal_Transform(nullptr, RQ::TransformMatrix()); }

protected:
  RQ::Entity* Internal_Copy() const override { return nullptr; }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override
  {
    return RQ::Error::No_errors;
  }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }
};

class TestVertex : public TestRealisation<RQ::Vertex, false>
{
public:
  // The test family's factory (the vertex and edge operations make entities through it).
  RQ::TopologyFactory const* Inquire_Factory() const override;
  char const* Inquire_Description() const override { return "Test Vertex"; }
  // The record "TestVertex": the vertex part alone.
  static RQ::Error Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out);
  RQ::Topology* Test_Slot() const { return ve_p_; }
  bool Test_Wire() const { return Inquire_Wire_(); }
  RQ::ClassID Test_OwnerClass() const { return v_owner_classid_; }
  void Test_AssignOwnerClass(RQ::ClassID id) { v_owner_classid_ = id; }
  // The slot through which the vertex sits in its model's wire-vertex ring.
  RQ::Topology*& Test_WireSlot() { return ve_p_; }
  RQ::Error Test_Create(RQ::Model* model) { return Op_Create(model); }
  RQ::Error Test_Check(bool expect_wire) const { return Internal_Check_Integrity(expect_wire); }
  RQ::Error Test_ComputeOwner(RQ::Topology** out, bool interior) const { return Low_Compute_OwningTopology(out, interior); }
  bool Test_AddSingularLoop(RQ::Loop* loop) { return Low_Add_SingularLoop(loop); }
  RQ::Error Test_ConditionallyAssignOwner(RQ::Topology* owner) { return Low_ConditionallyAssign_OwningTopology(owner); }
  RQ::Wire*& Test_SingularLoopHead() { return vl_p_; }
  RQ::Wire* Test_SingularLoopSlot() const { return vl_p_; }
  RQ::Vector3D Inquire_Point() const override { return point; }
  // A mesh vertex unless `curved` is set.
  bool Is_CurvedTopology() const override { return curved; }
  bool interiorCandidate = true;
  bool curved = false;
  int nonLinear = 0;
  RQ::Vector3D point;

protected:
  bool Inquire_Interior_Candidate() const override { return interiorCandidate; }
  int Inquire_NonLinearDimension_() const override { return nonLinear; }
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override { return RQ::Vertex::Map_EntityReferences(mapper); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const override
  {
    return RQ::Vertex::Scan_SupportEntities(scanner);
  }
};

class TestEdge : public TestRealisation<RQ::Edge, false>
{
public:
  // The test family's factory (the vertex and edge operations make entities through it).
  RQ::TopologyFactory const* Inquire_Factory() const override;
  char const* Inquire_Description() const override { return "Test Edge"; }
  RQ::Error Op_Detach_Geometry() override { return detachStatus; }
  // The record "TestEdge": the edge part alone.
  static RQ::Error Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out);
  RQ::Topology* Test_Slot() const { return ec_p_; }
  bool Test_Wire() const { return Inquire_Wire_(); }
  RQ::Topology*& Test_WireSlot() { return ec_p_; }
  RQ::Error Test_Create(RQ::String* string, RQ::Vertex* start, RQ::Vertex* end) { return Op_Create(string, start, end); }
  RQ::Error Test_Check(RQ::String const* string, bool wire) const { return Internal_Check_Integrity(string, wire); }
  RQ::Error Test_ComputeOwner(RQ::Topology** out, bool interior) const { return Low_Compute_OwningTopology(out, interior); }
  void Test_AddCoedge(RQ::Coedge* coedge, RQ::Coedge* after, unsigned char sense) { Low_Add_Coedge(coedge, after, sense); }
  bool Test_RemoveWire() { return Low_Remove_From_Model_Wire(); }
  void Test_AssignOwner(RQ::Topology* owner) { Low_Assign_OwningTopology(owner); }
  RQ::Error Test_ConditionallyAssignOwner(RQ::Topology* owner) { return Low_ConditionallyAssign_OwningTopology(owner); }
  RQ::Vertex* Test_RemoveFromVertex(bool start) { return Low_Remove_From_Vertex(start); }
  RQ::Edge* Test_StartNext() const { return ev_start_next_p_; }
  RQ::Edge* Test_StartPrev() const { return ev_start_prev_p_; }
  RQ::Edge* Test_EndNext() const { return ev_end_next_p_; }
  RQ::Edge* Test_EndPrev() const { return ev_end_prev_p_; }
  RQ::Edge* Test_StringNext() const { return estr_next_p_; }
  RQ::Topology*& Test_FirstSlot() { return ec_p_; }
  RQ::Edge* Test_StringPrev() const { return estr_prev_p_; }
  // Answers `bendingAngle` and `bendingStatus`, keeping the arguments it was given and
  // counting the calls.
  RQ::Error Compute_VertexBendingAngle(unsigned char sense, RQ::Edge const* other, unsigned char other_sense,
                                       double* angle) const override
  {
    ++bendingCalls;
    bendingArguments = {sense, other, other_sense};
    *angle = bendingAngle;
    return bendingStatus;
  }
  struct BendingArguments
  {
    unsigned char sense = 9;
    RQ::Edge const* other = nullptr;
    unsigned char otherSense = 9;
  };
  // Radial places: after `locateAfter` when set, else after the first coedge; a non-zero
  // `locateStatus` fails with that code in the error.
  RQ::Error Locate_Face(RQ::Coedge const*, unsigned char, RQ::Coedge** after, RQ::EntityError& error) const override
  {
    ++locateCalls;
    if (locateStatus != RQ::Error::No_errors)
    {
      error.error = locateStatus;
      return locateStatus;
    }
    *after = locateAfter ? locateAfter : Inquire_FirstCoedge();
    return RQ::Error::No_errors;
  }
  RQ::Error Op_Slit_Geometry(RQ::Edge*) override { return RQ::Error::No_errors; }
  RQ::Error Test_Transform(RQ::TransformMatrix const& matrix) { return Internal_Transform(nullptr, matrix); }
  RQ::Error locateStatus = RQ::Error::No_errors;
  RQ::Coedge* locateAfter = nullptr;
  mutable int locateCalls = 0;
  RQ::Error detachStatus = RQ::Error::No_errors;
  bool interiorCandidate = true;
  double bendingAngle = 0.0;
  RQ::Error bendingStatus = RQ::Error::No_errors;
  mutable BendingArguments bendingArguments;
  mutable int bendingCalls = 0;

protected:
  bool Inquire_Interior_Candidate() const override { return interiorCandidate; }
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override { return RQ::Edge::Map_EntityReferences(mapper); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const override
  {
    return RQ::Edge::Scan_SupportEntities(scanner);
  }
};

class TestCoedge : public TestRealisation<RQ::Coedge, false>
{
public:
  char const* Inquire_Description() const override { return "Test Coedge"; }
  RQ::Error Op_Detach_Geometry(bool) override { return RQ::Error::No_errors; }
  // The record "TestCoedge": the coedge part alone.
  static RQ::Error Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out);
  // Links the coedge into the loop after `after` (as its only coedge when null).
  void Test_InsertIntoLoop(RQ::Loop* loop, RQ::Coedge* before) { Low_Insert_Into_Loop(loop, before); }
  void Test_RemoveFromLoop() { Low_Remove_From_Loop(); }
  RQ::Edge* Test_RemoveFromEdge() { return Low_Remove_From_Edge(); }
  RQ::Error Test_DestroyFromLoop() { return Euler_Destroy_FromLoop(); }
  RQ::Error Test_Check(RQ::Loop const* loop) const { return Internal_Check_Integrity(loop); }
  RQ::Coedge* Test_PrevInLoop() const { return lc_prev_p_; }
  // Points the loop link elsewhere without touching anything else (a broken ring).
  void Test_SetNextInLoop(RQ::Coedge* next) { lc_next_p_ = next; }
  RQ::Error Test_MoveRun(RQ::Coedge* last, RQ::Loop* loop, RQ::Coedge* before)
  {
    return Euler_Move_Consecutive_Coedges(last, loop, before);
  }
  RQ::Error Compute_BendingAngles(RQ::Interval& angles) const override
  {
    angles = bendingAngles;
    return bendingStatus;
  }
  RQ::Interval bendingAngles;
  RQ::Error bendingStatus = RQ::Error::No_errors;

protected:
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override { return RQ::Coedge::Map_EntityReferences(mapper); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const override
  {
    return RQ::Coedge::Scan_SupportEntities(scanner);
  }
};

// ---- Loops and faces ----

class TestLoop : public TestRealisation<RQ::Loop, false>
{
public:
  char const* Inquire_Description() const override { return "Test Loop"; }
  RQ::TopologyFactory const* Inquire_Factory() const override;
  RQ::Topology*& Test_WireSlot() { return lc_p_; }
  RQ::Topology* Test_Slot() const { return lc_p_; }
  void Test_AssignFace(RQ::Face* face) { lf_p_ = face; }
  // The record "TestLoop": the loop part alone.
  static RQ::Error Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out);

  RQ::Error Test_Create(RQ::Face* face, bool outer, RQ::EntityList<RQ::Edge> const* edges,
                        RQ::Array<unsigned char> const* senses, RQ::EntityList<RQ::Coedge> const* radial_after,
                        RQ::EntityList<RQ::Coedge>* created, bool* merge_shells, bool* unlocated)
  {
    return Op_Create(face, outer, edges, senses, radial_after, created, merge_shells, unlocated);
  }
  RQ::Error Test_CreateSingular(RQ::Face* face, RQ::Vertex* vertex) { return Op_CreateSingular(face, vertex); }
  RQ::Error Test_Check(RQ::Face const* face) const { return Internal_Check_Integrity(face); }
  void Test_RemoveFromFace() { Low_Remove_From_Face(); }
  RQ::Loop* Test_PrevInFace() const { return fl_prev_p_; }

protected:
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override { return RQ::Loop::Map_EntityReferences(mapper); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const override
  {
    return RQ::Loop::Scan_SupportEntities(scanner);
  }
};

class TestFace : public TestRealisation<RQ::Face, false>
{
public:
  char const* Inquire_Description() const override { return "Test Face"; }
  RQ::TopologyFactory const* Inquire_Factory() const override;
  // The box of the points of the face's vertices; 2090 when it has none.
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override;
  // The test faces classify nothing.
  RQ::Error Classify_Loop(RQ::Loop const*, RQ::EntityList<RQ::Loop> const*, RQ::SetClassification*) const override
  {
    return RQ::Error::Invalid_entity;
  }
  RQ::Error Op_Detach_Geometry() override
  {
    ++detached;
    return detachStatus;
  }
  RQ::Error Test_Create(RQ::Sheet* sheet) { return Op_Create(sheet); }
  RQ::Error Test_Check(RQ::Sheet const* sheet) const { return Internal_Check_Integrity(sheet); }
  void Test_AddLoop(RQ::Loop* loop, bool outer) { Low_Add_Loop(loop, outer); }
  void Test_RemoveFromSheet() { Low_Remove_From_Sheet(); }
  bool Test_NoOuterLoop() const { return f_no_outer_loop_; }
  RQ::Face* Test_PrevInSheet() const { return fst_prev_p_; }
  // The record "TestFace": the face part alone.
  static RQ::Error Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out);

  RQ::Error detachStatus = RQ::Error::No_errors;
  int detached = 0;

protected:
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override { return RQ::Face::Map_EntityReferences(mapper); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const override
  {
    return RQ::Face::Scan_SupportEntities(scanner);
  }
};

// ---- end of loops and faces ----

// ---- Sheets and shells ----

// A sheet whose mass-property integrand is the signed volume of its faces: every loop of
// every face is fanned from its first vertex into triangles (the vertices are the test
// vertices' points, the loop's direction giving the face's front normal) and each
// triangle spans a tetrahedron with the reference point. A sheet held by its back side
// counts positive. `massCalls` counts the integrations.
class TestSheet : public TestRealisation<RQ::Sheet, false>
{
public:
  char const* Inquire_Description() const override { return "Test Sheet"; }
  RQ::TopologyFactory const* Inquire_Factory() const override;
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override { return RQ::Sheet::Inquire_ExtentBox(box); }
  RQ::Error Compute_MassProperties(double density, int what, double tolerance, bool perPart,
                                   RQ::MassProperties* properties, bool centroidal, RQ::Vector3D const* reference,
                                   unsigned char front) const override;
  // The record "TestSheet": the sheet part alone.
  static RQ::Error Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out);

  RQ::Error Test_Create(RQ::Model* model, RQ::Shell* front, RQ::Shell* back)
  {
    RQ::Shell* shells[2] = {front, back};
    return Op_Create(model, front || back ? shells : nullptr);
  }
  RQ::Error Test_Check(RQ::Model const* model) const { return Internal_Check_Integrity(model); }
  void Test_AddFace(RQ::Face* face) { Low_Add_Face(face); }
  void Test_RemoveFromShell(bool front) { Low_Remove_From_Shell(front); }
  RQ::Error Test_InternalTransform() { return Internal_Transform(nullptr, RQ::TransformMatrix()); }
  RQ::Sheet* Test_Next(bool front) const { return sts_next_p_[front ? 0 : 1]; }
  RQ::Sheet* Test_Prev(bool front) const { return sts_prev_p_[front ? 0 : 1]; }
  RQ::EntityExtentBox const* Test_CachedBox() const { return st_extent_box_.Inquire_Value(); }
  void Test_AssignCachedBox(RQ::EntityExtentBox const& box) { st_extent_box_.Assign_Value(box); }
  // Names another shell on one side without touching any ring.
  void Test_ForceShell(bool front, RQ::Shell* shell) { sts_p_[front ? 0 : 1] = shell; }

  mutable std::atomic<int> massCalls{0};
  RQ::Error massStatus = RQ::Error::No_errors;

  // False stands for a mesh sheet of degree 2, whose faces the maximising refuses.
  bool linearFaces = true;

protected:
  bool Inquire_LinearFaces_() const override { return linearFaces; }
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override { return RQ::Sheet::Map_EntityReferences(mapper); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const override
  {
    return RQ::Sheet::Scan_SupportEntities(scanner);
  }
};

class TestShell : public TestRealisation<RQ::Shell, false>
{
public:
  char const* Inquire_Description() const override { return "Test Shell"; }
  RQ::TopologyFactory const* Inquire_Factory() const override;
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override { return RQ::Shell::Inquire_ExtentBox(box); }
  // The record "TestShell": the shell part alone.
  static RQ::Error Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out);

  RQ::Error Test_Create(RQ::Region* region, Sign sign) { return Op_Create(region, sign); }
  RQ::Error Test_Check(RQ::Region const* region) const { return Internal_Check_Integrity(region); }
  RQ::Error Test_ComputeSign(Sign* sign, bool sheetSideIndicatesSign) const
  {
    return Compute_Sign_(sign, sheetSideIndicatesSign);
  }
  Sign Test_CachedSign() const { return Inquire_Sign_(); }
  void Test_ResetSign() { Reset_Sign(); }
  // Caches the sign with status 0, as a computation that found it would.
  void Test_AssignSign(Sign sign) { s_sign_data_.Assign_Value(SignData{sign, RQ::Error()}); }
  void Test_AddSheet(RQ::Sheet* sheet, bool front) { Low_Add_Sheet(sheet, front); }
  RQ::Error Test_Transfer(RQ::EntityList<RQ::Sheet> const& sheets, RQ::Array<unsigned char> const& sides)
  {
    return Op_Transfer_OrientedSheets(&sheets, &sides);
  }
  RQ::Error Test_Split(RQ::EntityList<RQ::Sheet> const& sheets, RQ::Array<unsigned char> const& sides,
                       RQ::Shell** made)
  {
    return Op_Split(&sheets, &sides, made);
  }
  RQ::Shell* Test_Previous() const { return sr_prev_p_; }
  void Test_Detach() { Low_Remove_From_Region(); }
  // Point classification of the test's choosing: `classify` gives each point's class (OUT
  // when it is not set), `classifyStatus` the status; every record names this shell and
  // the point on both ends. `classified` counts the points asked about.
  RQ::Error Classify_Coords(RQ::Array<RQ::Vector3D> const& points, RQ::Array<RQ::IsectProjPoint>& records,
                            RQ::Array<RQ::SetClassification>& classes) const override;
  std::function<RQ::SetClassification(RQ::Vector3D const&)> classify;
  RQ::Error classifyStatus;
  mutable int classified = 0;

protected:
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override { return RQ::Shell::Map_EntityReferences(mapper); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const override
  {
    return RQ::Shell::Scan_SupportEntities(scanner);
  }
};

// ---- end of sheets and shells ----

class TestRegion : public TestRealisation<RQ::Region, false>
{
public:
  explicit TestRegion(bool infinite = false) { Set_Infinite(infinite); }
  char const* Inquire_Description() const override { return "Test Region"; }
  RQ::TopologyFactory const* Inquire_Factory() const override;
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override { return RQ::Region::Inquire_ExtentBox(box); }
  RQ::Region* Test_Previous() const { return rm_prev_p_; }
  RQ::Error Test_Create(RQ::Model* model, bool infinite) { return Op_Create(model, infinite); }
  RQ::Error Test_Split(RQ::EntityList<RQ::Shell> const& shells, RQ::Region** made) { return Op_Split(&shells, made); }
  RQ::Error Test_IdentifyOuterShell() { return Low_Identify_Outer_Shell(); }
  RQ::Error Test_SetInfinite(bool infinite) { return Set_Infinite(infinite); }
  RQ::Error Test_Check(RQ::Model const* model) const { return Internal_Check_Integrity(model); }
  RQ::EntityExtentBox const* Test_CachedBox() const { return r_extent_box_.Inquire_Value(); }
  void Test_AssignCachedBox(RQ::EntityExtentBox const& box) { r_extent_box_.Assign_Value(box); }
  void Test_ResetExtentBox() { Reset_ExtentBox(); }
  void Test_RemoveFromModel() { Low_Remove_From_Model(); }
  // The record "TestRegion": the region part alone.
  static RQ::Error Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out);
  // The number of cells of a compressed form the region holds (none when negative).
  int compressedCells = -1;

protected:
  bool Inquire_CompressedCells_(int* cells) const override
  {
    *cells = compressedCells < 0 ? 0 : compressedCells;
    return compressedCells >= 0;
  }
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override { return RQ::Region::Map_EntityReferences(mapper); }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const override
  {
    return RQ::Region::Scan_SupportEntities(scanner);
  }
};

// A region of the curved family with a class of its own, as the curved realisation's are.
class TestCurvedRegion : public TestRealisation<RQ::Region, true>
{
  RQ_DECLARE_CLASSID(TestCurvedRegion)

public:
  char const* Inquire_Description() const override { return "Test Curved Region"; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override { return RQ::Region::Inquire_ExtentBox(box); }
};

class TestString : public TestRealisation<RQ::String, false>
{
public:
  char const* Inquire_Description() const override { return "Test String"; }
  RQ::TopologyFactory const* Inquire_Factory() const override;
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override { return RQ::String::Inquire_ExtentBox(box); }
  RQ::Model* Test_Model() const { return strm_p_; }
  RQ::Edge* Test_FirstEdge() const { return stre_p_; }
  // The record "TestString": the string part alone.
  static RQ::Error Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out);
  RQ::String* Test_Previous() const { return str_prev_p_; }
  RQ::String* Test_Next() const { return str_next_p_; }
  void Test_AddEdge(RQ::Edge* edge) { Low_Add_Edge(edge); }
  RQ::Error Test_Check(RQ::Model const* model) const { return Internal_Check_Integrity(model); }
  RQ::EntityExtentBox const* Test_CachedBox() const { return str_extent_box_.Inquire_Value(); }
  void Test_AssignCachedBox(RQ::EntityExtentBox const& box) { str_extent_box_.Assign_Value(box); }

  // False stands for a mesh string of degree 2, whose edges the maximising refuses.
  bool linearEdges = true;

protected:
  bool Inquire_LinearEdges_() const override { return linearEdges; }
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override { return RQ::String::Map_EntityReferences(mapper); }
};

// Makes test strings (the temporary string of a test model).
class TestFactory : public RQ::TopologyFactory
{
public:
  // A test model given its infinite region.
  RQ::Error Create_Model(RQ::Model** model) const override;
  // A test region, created in the model with the flag.
  RQ::Error Create_Region(RQ::Model* model, bool infinite, RQ::Region** region) const override;
  RQ::String* Construct_String() const override;
  // A test shell, created in the region with the sign.
  RQ::Error Create_Shell(RQ::Region* region, int sign, RQ::Shell** shell) const override;

  // Loops and faces: test entities (vertices, edges, coedges, loops and faces).
  RQ::Vertex* Construct_Vertex() const override;
  RQ::Edge* Construct_Edge() const override;
  RQ::Coedge* Construct_Coedge() const override;
  RQ::Loop* Construct_Loop() const override;
  RQ::Face* Construct_Face() const override;
  // A test vertex at `like`'s point, created in the model; a test edge created in the
  // string between the vertices.
  RQ::Error Create_Vertex(RQ::Model* model, RQ::Vertex const* like, RQ::Vertex** vertex) const override;
  RQ::Error Create_Edge(RQ::String* string, RQ::Vertex* start, RQ::Vertex* end, RQ::Edge** edge) const override;
  // An empty test sheet; a test string of the model owning the edges.
  RQ::Sheet* Construct_Sheet() const override;
  RQ::Error Create_String(RQ::Model* model, RQ::EntityList<RQ::Edge> const& edges, RQ::String** string) const override;
};

class TestModel : public TestRealisation<RQ::Model, false>
{
public:
  RQ::TopologyFactory const* Inquire_Factory() const override;
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override { return RQ::Model::Inquire_ExtentBox(box); }
  // Gives the model its infinite region, as a realisation does right after construction.
  RQ::Error Test_Create() { return Op_Create(); }
  RQ::Error Test_Check() const { return Internal_Check_Integrity(); }
  void Test_RemoveRegion(RQ::Region* region) { static_cast<TestRegion*>(region)->Test_RemoveFromModel(); }
  TestModel() = default;
  TestModel(TestModel const& other) = default;
  TestModel& operator=(TestModel const& other) = default;

  char const* Inquire_Description() const override { return "Test Model"; }
  // The test models classify nothing.
  RQ::Error Classify_Coords(RQ::Array<RQ::Vector3D> const&, RQ::Array<RQ::IsectProjPoint>&,
                            RQ::Array<RQ::SetClassification>&) const override
  {
    return RQ::Error::Invalid_entity;
  }

  void Test_AddRegion(RQ::Region* region) { Low_Add_Region(region); }
  void Test_AddString(RQ::String* string) { Low_Add_String(string); }
  bool Test_AddWireEdge(RQ::Edge* edge) { return Low_Add_WireEdge(edge); }
  bool Test_AddWireVertex(RQ::Vertex* vertex) { return Low_Add_WireVertex(vertex); }

  RQ::Region* Test_FirstRegion() const { return mr_p_; }
  RQ::String* Test_FirstString() const { return mstr_p_; }
  RQ::Wire* Test_FirstWireEdge() const { return mwe_p_; }
  RQ::Wire* Test_FirstWireVertex() const { return mwv_p_; }
  RQ::Wire*& Test_WireVertexHead() { return mwv_p_; }
  RQ::Wire*& Test_WireEdgeHead() { return mwe_p_; }
  RQ::String* Test_TemporaryString() const { return mtempstr_p_.Get(); }
  void Test_AssignTemporaryString(RQ::String* string) { mtempstr_p_ = string; }
  RQ::EntityExtentBox const* Test_CachedBox() const { return m_extent_box_.Inquire_Value(); }
  void Test_AssignCachedBox(RQ::EntityExtentBox const& box) { m_extent_box_.Assign_Value(box); }

  // Takes the wire rings apart and deletes the regions, strings, wire edges and wire
  // vertices linked into the model, then the model. Only for models that share their
  // rings with no copy.
  void Test_DeleteAll();
  // Clears the entry points (of a copy that shares its rings with the original).
  void Test_Forget()
  {
    mr_p_ = nullptr;
    mstr_p_ = nullptr;
    mwe_p_ = nullptr;
    mwv_p_ = nullptr;
  }

  // Entities that the model names in its record and offers to the writer as support
  // (the topology that the model's own record will reach once it holds its rings).
  RQ::EntityList<RQ::Entity> testSupport;

  // The record "TestModel": the UIDs of the heads of the wire-vertex and the wire-edge
  // rings, then the UID list of testSupport.
  static RQ::Error Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out);

protected:
  // The wires of both wire rings, then testSupport, as parents.
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const override;
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override;
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
};

// A test model whose record is the model's own: the header "TestFileModel", then the
// model part; it maps, scans and rebuilds its rings after a read as the model does.
class TestFileModel : public TestModel
{
public:
  static RQ::Error Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out);

protected:
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const override
  {
    return RQ::Model::Scan_SupportEntities(scanner);
  }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override { return RQ::Model::Map_EntityReferences(mapper); }
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
};

// A reader of the records of wires, test models and test vertices.
class TopologyFileReader : public RQ::NativeFileReader
{
public:
  explicit TopologyFileReader(RQ::DataStream* stream);

protected:
  RQ::Error Prepare_Read() override { return RQ::Error::No_errors; }
  RQ::Error Complete_Read() override { return RQ::Error::No_errors; }
};

// Reaches the ring discipline of wires, as the holders do.
struct WireRing : RQ::Wire
{
  using RQ::Wire::Low_Ring_Insert;
  using RQ::Wire::Low_Ring_Remove;
};

// A solid whose extent entity is made by `makeExtentEntity` (a status, and an entity or
// null), counting the calls.
class TestSolid : public RQ::Solid
{
public:
  char const* Inquire_Description() const override { return "Test Solid"; }
  RQ::Error Check_Integrity(int level, RQ::Array<RQ::EntityError>* errors) const override
  {
    return RQ::Entity::Check_Integrity(level, errors);
  }
  RQ::Error Create_ExtentEntity(RQ::Entity** out) const override;

  void Test_ResetExtentBox() { Reset_ExtentBox(); }

  std::function<RQ::Error(RQ::Entity**)> makeExtentEntity;
  mutable std::atomic<int> calls{0};

protected:
  RQ::Error Internal_Transform(RQ::EntityTransformer*, RQ::TransformMatrix const&) override
  {
    return RQ::Error::No_errors;
  }
  RQ::Entity* Internal_Copy() const override { return nullptr; }
  RQ::Error Scan_SupportEntities(RQ::EntitySupportScanner*) const override
  {
    return RQ::Error::No_errors;
  }
  RQ::Error Map_EntityReferences(RQ::UIDMapper const*) override { return RQ::Error::No_errors; }
  RQ::Error Write_Native(RQ::NativeFileWriter*) const override { return RQ::Error::No_errors; }
};

// The extent entity of a test solid: an entity with a box and a status of the test's
// choosing, which sets `deleted` when it is destroyed.
class TestBoxEntity : public TestRealisation<RQ::Face, false>
{
public:
  TestBoxEntity(RQ::IntervalVector3D const& box, RQ::Error status, bool* deleted)
    : box_(box), status_(status), deleted_(deleted)
  {
  }
  char const* Inquire_Description() const override { return "Test Box Entity"; }
  RQ::Error Classify_Loop(RQ::Loop const*, RQ::EntityList<RQ::Loop> const*, RQ::SetClassification*) const override
  {
    return RQ::Error::Invalid_entity;
  }
  RQ::Error Op_Detach_Geometry() override { return RQ::Error::No_errors; }
  RQ::Error Inquire_ExtentBox(RQ::IntervalVector3D& box) const override
  {
    box = box_;
    return status_;
  }

protected:
  ~TestBoxEntity() override
  {
    if (deleted_)
      *deleted_ = true;
  }

private:
  RQ::IntervalVector3D box_;
  RQ::Error status_;
  bool* deleted_;
};

} // namespace RQTest

#endif
