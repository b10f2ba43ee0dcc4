// The topology tests' realisations: the teardown of a test model and the test solid's
// extent entity.
#include "rq_lite/topology/TopologyTestRealisations.h"

#include <cstdint>
#include <vector>

#include "rq/curves/IsectProjPoint.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/NativeFileWriter.h"
#include "rq/object/UIDMapper.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"

namespace RQTest
{

RQ_DEFINE_CLASSID(TestCurvedRegion, RQ::Region)

namespace
{

// The entities of a wire ring, each taken out of the ring (its wire destroyed).
template<class T>
std::vector<T*> Take_WireRing(RQ::Wire*& head)
{
  std::vector<T*> entities;
  while (head)
  {
    // The entity has to be read first, as the removal destroys the wire that head points to. The
    // cast is unchecked: T must be the class the ring holds, TestEdge for mwe_p_ and TestVertex
    // for mwv_p_.
    T* const entity = static_cast<T*>(head->Inquire_Entity());
    // The loop ends only through this call: it is given head itself and must move it on, down to
    // null with the last wire.
    WireRing::Low_Ring_Remove(head, head, entity->Test_WireSlot());
    entities.push_back(entity);
  }
  return entities;
}

// The entity read, or none when its part of the record failed (the half-read entity is
// deleted).
RQ::Error Hand_Out(RQ::Entity* entity, RQ::Error status, RQ::Entity** out)
{
  *out = nullptr;
  if (status != RQ::Error::No_errors)
  {
    entity->Delete();
    return status;
  }
  *out = entity;
  return status;
}

} // namespace

void TestModel::Test_DeleteAll()
{
  for (TestEdge* edge : Take_WireRing<TestEdge>(mwe_p_))
    edge->Delete();
  for (TestVertex* vertex : Take_WireRing<TestVertex>(mwv_p_))
    vertex->Delete();
  std::vector<RQ::Region*> regions;
  // The ring is circular, so the walk stops on coming back to its head; the empty() test lets the
  // head itself through on the first pass. A single region that is its own successor is taken
  // once, and a null head yields nothing.
  for (RQ::Region* r = mr_p_; r && (regions.empty() || r != mr_p_); r = r->Inquire_NextInModel())
    regions.push_back(r);
  std::vector<RQ::String*> strings;
  for (RQ::String* s = mstr_p_; s && (strings.empty() || s != mstr_p_);
       s = static_cast<TestString*>(s)->Test_Next())
    strings.push_back(s);
  Test_Forget();
  // Both walks must be over by now: each step reads the next link from a member of the ring, which
  // can't be done once that member is deleted.
  for (RQ::Region* region : regions)
    region->Delete();
  for (RQ::String* string : strings)
    string->Delete();
  // The model deletes itself last, so nothing may touch it after this call.
  Delete();
}

RQ::Error TestModel::Scan_SupportEntities(RQ::EntitySupportScanner* scanner) const
{
  for (RQ::Wire* head : {mwv_p_, mwe_p_})
  {
    RQ::Wire* wire = head;
    do
    {
      // Covers an empty ring, where head is null from the start, and a chain that ends in null; a
      // closed ring stops at the while condition, with each wire scanned once.
      if (!wire)
        break;
      RQ::Error const error = scanner->Scan_Parent(wire, false, false);
      if (error != RQ::Error::No_errors)
        return error;
      wire = wire->Inquire_NextWire();
    } while (wire != head);
  }
  for (int i = 0; i < testSupport.Size(); i++)
  {
    RQ::Error const error = scanner->Scan_Parent(testSupport[i], false, false);
    if (error != RQ::Error::No_errors)
      return error;
  }
  return RQ::Error::No_errors;
}

RQ::Error TestModel::Map_EntityReferences(RQ::UIDMapper const* mapper)
{
  // After Test_ReadNative() the two heads hold UIDs in pointer form, so they are passed by address
  // for the mapper to replace. Neither may be dereferenced before this has run.
  mapper->Map_Entity(&mwv_p_);
  mapper->Map_Entity(&mwe_p_);
  for (int i = 0; i < testSupport.Size(); i++)
    mapper->Map_Entity(&testSupport[i]);
  return RQ::Error::No_errors;
}

RQ::Error TestModel::Write_Native(RQ::NativeFileWriter* writer) const
{
  // Each step runs only while the status is still No_errors, so the first failure is what gets
  // returned and nothing is written after it. Test_ReadNative() reads the fields in this same
  // order: vertex wires, edge wires, testSupport.
  RQ::Error error = writer->WriteEntityHeader(this, "TestModel");
  if (error == RQ::Error::No_errors)
    error = writer->WriteEntityUID(mwv_p_);
  if (error == RQ::Error::No_errors)
    error = writer->WriteEntityUID(mwe_p_);
  if (error == RQ::Error::No_errors)
    error = writer->WriteEntityUIDList(testSupport);
  return error;
}

RQ::Error TestModel::Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out)
{
  TestModel* const model = new TestModel();
  unsigned long uids[2] = {0, 0};
  for (unsigned long& uid : uids)
  {
    RQ::Error const error = reader->ReadEntityUID(&uid);
    if (error != RQ::Error::No_errors)
    {
      model->Delete();
      *out = nullptr;
      return error;
    }
  }
  RQ::Error const error = reader->ReadEntityUIDList(&model->testSupport);
  if (error != RQ::Error::No_errors)
  {
    model->Delete();
    *out = nullptr;
    return error;
  }
  // Kept as numbers in pointer form until Map_EntityReferences() has them turned into entities:
  // uids[0] is the vertex ring and uids[1] the edge ring, as written.
  model->mwv_p_ = reinterpret_cast<RQ::Wire*>(static_cast<std::uintptr_t>(uids[0]));
  model->mwe_p_ = reinterpret_cast<RQ::Wire*>(static_cast<std::uintptr_t>(uids[1]));
  *out = model;
  return RQ::Error::No_errors;
}

RQ::Error TestVertex::Write_Native(RQ::NativeFileWriter* writer) const
{
  RQ::Error const error = writer->WriteEntityHeader(this, "TestVertex");
  // The base class writes its fields only behind a good header; otherwise the header's error is
  // returned. The other test entities with a base record follow the same pattern.
  return error == RQ::Error::No_errors ? RQ::Vertex::Write_Native(writer) : error;
}

RQ::Error TestVertex::Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out)
{
  TestVertex* const vertex = new TestVertex();
  // The read is an argument of Hand_Out() and so runs before it is entered: the status already
  // tells whether the vertex is complete. No header is read here, since its name has already
  // served to pick this function.
  return Hand_Out(vertex, RQ::Vertex::Read_Native(reader, vertex), out);
}

RQ::Error TestEdge::Write_Native(RQ::NativeFileWriter* writer) const
{
  RQ::Error const error = writer->WriteEntityHeader(this, "TestEdge");
  return error == RQ::Error::No_errors ? RQ::Edge::Write_Native(writer) : error;
}

RQ::Error TestEdge::Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out)
{
  TestEdge* const edge = new TestEdge();
  return Hand_Out(edge, RQ::Edge::Read_Native(reader, edge), out);
}

RQ::Error TestCoedge::Write_Native(RQ::NativeFileWriter* writer) const
{
  RQ::Error const error = writer->WriteEntityHeader(this, "TestCoedge");
  return error == RQ::Error::No_errors ? RQ::Coedge::Write_Native(writer) : error;
}

RQ::Error TestCoedge::Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out)
{
  TestCoedge* const coedge = new TestCoedge();
  return Hand_Out(coedge, RQ::Coedge::Read_Native(reader, coedge), out);
}


RQ::Error TestString::Write_Native(RQ::NativeFileWriter* writer) const
{
  RQ::Error const error = writer->WriteEntityHeader(this, "TestString");
  return error == RQ::Error::No_errors ? RQ::String::Write_Native(writer) : error;
}

RQ::Error TestString::Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out)
{
  TestString* const string = new TestString();
  return Hand_Out(string, RQ::String::Read_Native(reader, string), out);
}

RQ::TopologyFactory const* TestString::Inquire_Factory() const
{
  // Built on the first call and kept until the program ends, so the returned pointer stays valid
  // and the TestStrings share one factory.
  static TestFactory const factory;
  return &factory;
}

RQ::Error TestFileModel::Write_Native(RQ::NativeFileWriter* writer) const
{
  RQ::Error const error = writer->WriteEntityHeader(this, "TestFileModel");
  return error == RQ::Error::No_errors ? RQ::Model::Write_Native(writer) : error;
}

RQ::Error TestFileModel::Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out)
{
  TestFileModel* const model = new TestFileModel();
  return Hand_Out(model, RQ::Model::Read_Native(reader, model), out);
}

RQ::Error TestFactory::Create_Model(RQ::Model** model) const
{
  TestModel* const made = new TestModel();
  *model = made;
  // *model is set before Test_Create() runs, so when that fails the caller still holds the
  // unfinished object; nothing deletes it here. The other Create_ methods of the factory also hand
  // out their object first.
  return made->Test_Create();
}

RQ::Error TestFactory::Create_Region(RQ::Model* model, bool infinite, RQ::Region** region) const
{
  TestRegion* const made = new TestRegion();
  *region = made;
  return made->Test_Create(model, infinite);
}

RQ::TopologyFactory const* TestRegion::Inquire_Factory() const
{
  static TestFactory const factory;
  return &factory;
}

RQ::Error TestRegion::Write_Native(RQ::NativeFileWriter* writer) const
{
  RQ::Error const error = writer->WriteEntityHeader(this, "TestRegion");
  return error == RQ::Error::No_errors ? RQ::Region::Write_Native(writer) : error;
}

RQ::Error TestRegion::Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out)
{
  TestRegion* const region = new TestRegion();
  return Hand_Out(region, RQ::Region::Read_Native(reader, region), out);
}

RQ::String* TestFactory::Construct_String() const
{
  // The Construct_ methods only make a bare object: unlike the Create_ methods they neither tie it
  // to a model nor report an error.
  return new TestString();
}

// ---- Sheets and shells ----

RQ::Error TestFactory::Create_Shell(RQ::Region* region, int sign, RQ::Shell** shell) const
{
  TestShell* const made = new TestShell();
  *shell = made;
  return made->Test_Create(region, static_cast<RQ::Shell::Sign>(sign));
}

// Shared by sheets, shells, vertices and edges. Loops and faces return faceFactory, a separate
// object of the same class, so the addresses differ between the two groups.
static TestFactory const sheetFactory;

RQ::TopologyFactory const* TestSheet::Inquire_Factory() const
{
  return &sheetFactory;
}

RQ::TopologyFactory const* TestShell::Inquire_Factory() const
{
  return &sheetFactory;
}

RQ::TopologyFactory const* TestVertex::Inquire_Factory() const
{
  return &sheetFactory;
}

RQ::TopologyFactory const* TestEdge::Inquire_Factory() const
{
  return &sheetFactory;
}

// Fills in only the volume, as a sum over the faces' corner polygons, each split into triangles
// that form tetrahedra with the reference point. Curved edges and surfaces play no part, so the
// result fits flat faces, and the unnamed parameters are ignored.
RQ::Error TestSheet::Compute_MassProperties(double, int, double, bool, RQ::MassProperties* properties, bool,
                                            RQ::Vector3D const* reference, unsigned char front) const
{
  ++massCalls;
  *properties = RQ::MassProperties();
  RQ::EntityList<RQ::Face> faces;
  Inquire_Faces(&faces, nullptr);
  double volume = 0.0;
  for (int f = 0; f < faces.Size(); f++)
  {
    RQ::EntityList<RQ::Loop> loops;
    faces[f]->Inquire_Loops(&loops, nullptr);
    for (int l = 0; l < loops.Size(); l++)
    {
      if (loops[l]->Inquire_Singular())
        continue;
      RQ::EntityList<RQ::Coedge> coedges;
      loops[l]->Inquire_Coedges(&coedges, nullptr);
      auto point = [&](int i) { return static_cast<TestVertex*>(coedges[i]->Inquire_StartVertex())->point; };
      // A fan around corner 0, where corner i is the start vertex of coedge i: four coedges give
      // the triangles (0, 1, 2) and (0, 2, 3), and fewer than three give none.
      for (int i = 1; i + 1 < coedges.Size(); i++)
      {
        RQ::MassProperties piece;
        // A null reference means the origin. For a unit square in a plane at distance 1 from the
        // reference, the two tetrahedra have a size of 1/6 each, together 1/3.
        RQ::MassProperties::Compute_From_Tetrahedron(reference ? *reference : RQ::Vector3D(0, 0, 0), point(0), point(i), point(i + 1), 1.0,
                                                     RQ::MassProperties::Volume, piece);
        volume += piece.volume;
      }
    }
  }
  properties->volume = front ? -volume : volume;
  // The preset status is returned after the volume is set, so a failing status still comes with a
  // computed value.
  return massStatus;
}

RQ::Error TestSheet::Write_Native(RQ::NativeFileWriter* writer) const
{
  RQ::Error const error = writer->WriteEntityHeader(this, "TestSheet");
  return error == RQ::Error::No_errors ? RQ::Sheet::Write_Native(writer) : error;
}

RQ::Error TestSheet::Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out)
{
  TestSheet* const sheet = new TestSheet();
  return Hand_Out(sheet, RQ::Sheet::Read_Native(reader, sheet), out);
}

RQ::Error TestShell::Classify_Coords(RQ::Array<RQ::Vector3D> const& points, RQ::Array<RQ::IsectProjPoint>& records,
                                     RQ::Array<RQ::SetClassification>& classes) const
{
  // Cleared first so that records[i] and classes[i] belong to points[i], whatever the arrays held
  // on entry.
  records.Clear();
  classes.Clear();
  for (int i = 0; i < points.Size(); i++)
  {
    ++classified;
    RQ::IsectProjPoint record;
    record.end1.entity = this;
    record.end1.P = points[i];
    record.end2.P = points[i];
    record.distance = 0.0;
    records.Append(record);
    // With no classify function set, the point counts as outside.
    classes.Append(classify ? classify(points[i]) : RQ::SetClassification_Out);
  }
  return classifyStatus;
}

RQ::Error TestShell::Write_Native(RQ::NativeFileWriter* writer) const
{
  RQ::Error const error = writer->WriteEntityHeader(this, "TestShell");
  return error == RQ::Error::No_errors ? RQ::Shell::Write_Native(writer) : error;
}

RQ::Error TestShell::Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out)
{
  TestShell* const shell = new TestShell();
  return Hand_Out(shell, RQ::Shell::Read_Native(reader, shell), out);
}

// ---- end of sheets and shells ----

// ---- Loops and faces ----

RQ::Vertex* TestFactory::Construct_Vertex() const
{
  return new TestVertex();
}

RQ::Edge* TestFactory::Construct_Edge() const
{
  return new TestEdge();
}

RQ::Error TestFactory::Create_Vertex(RQ::Model* model, RQ::Vertex const* like, RQ::Vertex** vertex) const
{
  TestVertex* const made = new TestVertex();
  *vertex = made;
  // The position is copied first, so that it is in place when Test_Create() runs; like is
  // dereferenced and can't be null.
  made->point = like->Inquire_Point();
  return made->Test_Create(model);
}

RQ::Sheet* TestFactory::Construct_Sheet() const
{
  return new TestSheet();
}

RQ::Error TestFactory::Create_String(RQ::Model* model, RQ::EntityList<RQ::Edge> const& edges, RQ::String** string) const
{
  TestString* const made = new TestString();
  *string = made;
  // The cast is unchecked, so the model has to be a TestModel. The string joins it before any edge
  // is assigned, and an empty list still leaves a new string in the model.
  static_cast<TestModel*>(model)->Test_AddString(made);
  for (int i = 0; i < edges.Size(); i++)
    static_cast<TestEdge*>(edges[i])->Test_ConditionallyAssignOwner(made);
  return RQ::Error::No_errors;
}

RQ::Error TestFactory::Create_Edge(RQ::String* string, RQ::Vertex* start, RQ::Vertex* end, RQ::Edge** edge) const
{
  TestEdge* const made = new TestEdge();
  *edge = made;
  return made->Test_Create(string, start, end);
}

RQ::Coedge* TestFactory::Construct_Coedge() const
{
  return new TestCoedge();
}

RQ::Loop* TestFactory::Construct_Loop() const
{
  return new TestLoop();
}

RQ::Face* TestFactory::Construct_Face() const
{
  return new TestFace();
}

static TestFactory const faceFactory;

RQ::TopologyFactory const* TestLoop::Inquire_Factory() const
{
  return &faceFactory;
}

RQ::TopologyFactory const* TestFace::Inquire_Factory() const
{
  return &faceFactory;
}

RQ::Error TestFace::Inquire_ExtentBox(RQ::IntervalVector3D& box) const
{
  box = RQ::IntervalVector3D::Invalid();
  RQ::EntityList<RQ::Vertex> vertices;
  Inquire_Vertices(&vertices, nullptr);
  // The empty box's [1, 0] bounds would be extended, not replaced: start from a point.
  for (int i = 0; i < vertices.Size(); i++)
  {
    RQ::Vector3D const p = vertices[i]->Inquire_Point();
    if (i == 0)
      box = RQ::IntervalVector3D(p);
    else
      box.Unite(p);
  }
  // A face without vertices reports No_extents and leaves the box invalid. Otherwise corners (0,
  // 0, 0) and (2, 1, 0) give 0 to 2, 0 to 1 and 0 to 0; a surface bulging beyond its vertices
  // isn't covered.
  return vertices.Size() ? RQ::Error::No_errors : RQ::Error::No_extents;
}

RQ::Error TestLoop::Write_Native(RQ::NativeFileWriter* writer) const
{
  RQ::Error const error = writer->WriteEntityHeader(this, "TestLoop");
  return error == RQ::Error::No_errors ? RQ::Loop::Write_Native(writer) : error;
}

RQ::Error TestLoop::Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out)
{
  TestLoop* const loop = new TestLoop();
  return Hand_Out(loop, RQ::Loop::Read_Native(reader, loop), out);
}

RQ::Error TestFace::Write_Native(RQ::NativeFileWriter* writer) const
{
  RQ::Error const error = writer->WriteEntityHeader(this, "TestFace");
  return error == RQ::Error::No_errors ? RQ::Face::Write_Native(writer) : error;
}

RQ::Error TestFace::Test_ReadNative(RQ::NativeFileReader const* reader, RQ::Entity** out)
{
  TestFace* const face = new TestFace();
  return Hand_Out(face, RQ::Face::Read_Native(reader, face), out);
}

// ---- end of loops and faces ----

RQ::TopologyFactory const* TestModel::Inquire_Factory() const
{
  static TestFactory const factory;
  return &factory;
}

TopologyFileReader::TopologyFileReader(RQ::DataStream* stream) : NativeFileReader(stream, nullptr)
{
  // Each name must match the text that the class's Write_Native() passes to WriteEntityHeader(),
  // or its records find no reader. Wire, FacePlane and SurfaceVertex use the library's own read
  // functions.
  Register_EntityReader("Wire", &RQ::Wire::Read_Native);
  Register_EntityReader("TestModel", &TestModel::Test_ReadNative);
  Register_EntityReader("TestFileModel", &TestFileModel::Test_ReadNative);
  Register_EntityReader("TestVertex", &TestVertex::Test_ReadNative);
  Register_EntityReader("TestEdge", &TestEdge::Test_ReadNative);
  Register_EntityReader("TestCoedge", &TestCoedge::Test_ReadNative);
  Register_EntityReader("TestLoop", &TestLoop::Test_ReadNative);
  Register_EntityReader("TestFace", &TestFace::Test_ReadNative);
  Register_EntityReader("TestString", &TestString::Test_ReadNative);
  Register_EntityReader("TestSheet", &TestSheet::Test_ReadNative);
  Register_EntityReader("TestShell", &TestShell::Test_ReadNative);
  Register_EntityReader("TestRegion", &TestRegion::Test_ReadNative);
  Register_EntityReader("FacePlane", &RQ::FacePlane::Read_Native);
  Register_EntityReader("SurfaceVertex", &RQ::SurfaceVertex::Read_Native);
}

RQ::Error TestSolid::Create_ExtentEntity(RQ::Entity** out) const
{
  ++calls;
  *out = nullptr;
  // Without a function set, the result is No_errors with a null entity, so success alone doesn't
  // prove that there is one.
  return makeExtentEntity ? makeExtentEntity(out) : RQ::Error::No_errors;
}

} // namespace RQTest
