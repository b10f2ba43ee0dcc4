// The export road end to end: a unit cube of planes and a closed cylinder built as a file
// importer builds them (a curved model, its vertices, one string per edge holding an edge
// made without a curve and then given its curve, a sheet per face with no shells, the face
// on its surface with sense 0, its loops made with coedges that have no surface curves,
// which are then attached). Each model passes its integrity check and is written as XML
// and read back record for record.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curved/CurvedCoedge.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Line.h"
#include "rq/curves/RawIsectProjCurve.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/IsoparameterCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/SeamCurve.h"
#include "rq_lite/curved/CurvedClosedCylinder.h"
#include "rq_lite/curved/CurvedIntegrationStandIn.h"
#include "rq_lite/curved/CurvedPlanarFaceScene.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq/topology/String.h"
#include "rq/topology/Vertex.h"
#include "src/tools/ScratchFolder.h"

using RQ::CurvedCoedge;
using RQ::CurvedEdge;
using RQ::CurvedFace;
using RQ::CurvedModel;
using RQ::Error;
using RQ::Vector3D;

namespace
{

// Corner i of the unit cube sits at (i & 1, i >> 1 & 1, i >> 2 & 1); each face lists its
// corners counter-clockwise seen from outside.
std::vector<Vector3D> Cube_Corners()
{
  std::vector<Vector3D> corners;
  for (int i = 0; i < 8; i++)
    corners.emplace_back(static_cast<double>(i & 1), static_cast<double>((i >> 1) & 1),
                         static_cast<double>((i >> 2) & 1));
  return corners;
}
std::vector<std::vector<int>> const CubeFaces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                 {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

// What a model holds, as counts and, per face in order, its surface's kind, its sense and
// per coedge the kind of its surface curve and its two senses.
struct Summary
{
  int sheets = 0, faces = 0, loops = 0, coedges = 0, edges = 0, vertices = 0, strings = 0, shells = 0;
  std::vector<std::string> faceLines;

  explicit Summary(CurvedModel const* model)
  {
    model->Inquire_Sheets(nullptr, &sheets);
    model->Inquire_Faces(nullptr, &faces);
    model->Inquire_Loops(nullptr, &loops);
    model->Inquire_Coedges(nullptr, &coedges);
    model->Inquire_Edges(nullptr, &edges);
    model->Inquire_Vertices(nullptr, &vertices);
    model->Inquire_Strings(nullptr, &strings);
    model->Inquire_Shells(nullptr, &shells);
    RQ::EntityList<RQ::Face> list;
    model->Inquire_Faces(&list, nullptr);
    for (int i = 0; i < list.Size(); i++)
    {
      CurvedFace const* const face = CurvedFace::Downcast(list[i]);
      unsigned char sense = 9;
      RQ::Surface const* const surface = face ? face->Inquire_Surface(&sense) : nullptr;
      std::string line = std::string(surface ? surface->Inquire_Description() : "none") + " " + std::to_string(sense);
      RQ::EntityList<RQ::Coedge> coedges;
      face->Inquire_Coedges(&coedges, nullptr);
      for (int k = 0; k < coedges.Size(); k++)
      {
        CurvedCoedge const* const coedge = CurvedCoedge::Downcast(coedges[k]);
        unsigned char curveSense = 9;
        RQ::SurfaceCurve const* const curve = coedge->Inquire_SurfaceCurve(&curveSense);
        line += std::string(" | ") + (curve ? curve->Inquire_Description() : "none") + " " +
                std::to_string(coedge->Inquire_Orientation()) + std::to_string(curveSense);
      }
      faceLines.push_back(line);
    }
  }
  bool operator==(Summary const& b) const
  {
    return sheets == b.sheets && faces == b.faces && loops == b.loops && coedges == b.coedges && edges == b.edges &&
           vertices == b.vertices && strings == b.strings && shells == b.shells && faceLines == b.faceLines;
  }
  // The same without the order of the faces (a model read back rebuilds its rings).
  Summary Sorted() const
  {
    Summary sorted = *this;
    std::sort(sorted.faceLines.begin(), sorted.faceLines.end());
    return sorted;
  }

private:
  Summary() = default;
};

// The number of records of each class in an XML file.
std::map<std::string, int> Records_ByClass(std::string const& path)
{
  std::map<std::string, int> records;
  std::istringstream in(RQTest::File_Contents(path));
  std::string line;
  while (std::getline(in, line))
  {
    std::size_t const uid = line.find(" UID=\"");
    if (line.size() > 1 && line[0] == '<' && line[1] != '/' && uid != std::string::npos)
      ++records[line.substr(1, uid - 1)];
  }
  return records;
}

void PrintTo(Summary const& s, std::ostream* os)
{
  *os << s.sheets << " sheets, " << s.faces << " faces, " << s.loops << " loops, " << s.coedges << " coedges, "
      << s.edges << " edges, " << s.vertices << " vertices, " << s.strings << " strings, " << s.shells << " shells";
  for (std::string const& line : s.faceLines)
    *os << "\n  " << line;
}

// The bodies of the records that name no other entity (points, lines, circles, planes,
// cylinders, parameter-space B-splines), sorted.
std::vector<std::string> Geometry_Records(std::string const& path)
{
  static std::set<std::string> const kinds = {"Line", "Circle", "Plane", "Cylinder", "PSpaceBezierCurve",
                                              "PSpaceBSplineCurve"};
  std::vector<std::string> bodies;
  std::istringstream in(RQTest::File_Contents(path));
  std::string line;
  std::string kind;
  std::string body;
  while (std::getline(in, line))
  {
    std::size_t const uid = line.find(" UID=\"");
    if (kind.empty() && line.size() > 1 && line[0] == '<' && uid != std::string::npos)
    {
      kind = line.substr(1, uid - 1);
      body.clear();
    }
    else if (!kind.empty() && line == "</" + kind + ">")
    {
      if (kinds.count(kind))
        bodies.push_back(kind + "\n" + body);
      kind.clear();
    }
    else if (!kind.empty())
      body += line + "\n";
  }
  std::sort(bodies.begin(), bodies.end());
  return bodies;
}

// Information may be logged (the seam, in a string of its own as imported, is told to lie
// inside the face), but no warning and no error.
void Expect_NoWarningOrError(RQTest::RecordingErrorHandler const& log)
{
  for (RQTest::RecordingErrorHandler::Message const& m : log.Messages())
    if (m.severity == "warning" || m.severity == "error")
      ADD_FAILURE() << m.severity << ": " << m.text;
}

// The checks of the built topology (every sheet with its faces, loops and coedges, every
// string with its edges, every vertex), then the finish of the post-import pipeline, after
// which the whole model checks. Its records are written as XML and read back: the model
// read back holds the same topology on the same kinds of geometry and checks as well, and
// written again it gives as many records of each class, those of the geometry alike field
// for field (reading rebuilds the rings of the model in an order of its own, so the
// topology's records name one another by other UIDs). The loop and face integrations that
// the checks and the finish need are stood in for.
void Expect_Checked_AndReadBack(CurvedModel* model, int entities, Summary const& expected)
{
  RQTest::CurvedIntegrationStandIn const integration;
  EXPECT_EQ(Summary(model), expected);
  {
    RQTest::RecordingErrorHandler log;
    RQ::EntityList<RQ::Sheet> sheets;
    model->Inquire_Sheets(&sheets, nullptr);
    RQ::EntityList<RQ::String> strings;
    model->Inquire_Strings(&strings, nullptr);
    RQ::EntityList<RQ::Vertex> vertices;
    model->Inquire_Vertices(&vertices, nullptr);
    for (int i = 0; i < sheets.Size(); i++)
      EXPECT_EQ(sheets[i]->Check_Integrity(0, nullptr), Error::No_errors);
    for (int i = 0; i < strings.Size(); i++)
      EXPECT_EQ(strings[i]->Check_Integrity(0, nullptr), Error::No_errors);
    for (int i = 0; i < vertices.Size(); i++)
      EXPECT_EQ(vertices[i]->Check_Integrity(0, nullptr), Error::No_errors);
    Expect_NoWarningOrError(log);
  }
  Summary finished = Summary(model);
  {
    // The post-import pipeline finishes every model it is handed.
    RQTest::RecordingErrorHandler log;
    RQ::EntityList<CurvedModel> split;
    bool deleted = false;
    ASSERT_EQ(model->Op_Finish(&split, &deleted), Error::No_errors);
    ASSERT_FALSE(deleted);
    EXPECT_EQ(split.Size(), 0);
    EXPECT_EQ(model->Check_Integrity(0, nullptr), Error::No_errors);
    Expect_NoWarningOrError(log);
    finished = Summary(model);
  }
  varntest::ScratchFolder const folder("rq_curved_export");
  CurvedModel* read = nullptr;
  RQTest::Write_AndReadBack(model, folder.file("model.xml"), true, &read, entities);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Summary(read).Sorted(), finished.Sorted());
  {
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(read->Check_Integrity(0, nullptr), Error::No_errors);
    Expect_NoWarningOrError(log);
  }
  CurvedModel* again = nullptr;
  RQTest::Write_AndReadBack(read, folder.file("again.xml"), true, &again, entities);
  std::map<std::string, int> const records = Records_ByClass(folder.file("model.xml"));
  EXPECT_EQ(Records_ByClass(folder.file("again.xml")), records);
  EXPECT_EQ(records.at("CurvedFace"), expected.faces);
  EXPECT_EQ(records.at("CurvedCoedge"), expected.coedges);
  // The records that name no other entity come back alike, field for field.
  EXPECT_EQ(Geometry_Records(folder.file("again.xml")), Geometry_Records(folder.file("model.xml")));
  EXPECT_EQ(read->Delete(), Error::No_errors);
  if (again)
  {
    EXPECT_EQ(again->Delete(), Error::No_errors);
  }
}

} // namespace

TEST(CurvedModelExport, AUnitCubeOfPlanesChecksAndReadsBackRecordForRecord)
{
  RQTest::CurvedPlanarFaceScene scene(Cube_Corners());
  for (std::vector<int> const& corners : CubeFaces)
    ASSERT_NE(scene.Face(corners), nullptr);
  Summary expected(scene.model);
  expected.sheets = 6;
  expected.faces = 6;
  expected.loops = 6;
  expected.coedges = 24;
  expected.edges = 12;
  expected.vertices = 8;
  expected.strings = 12;
  expected.shells = 1;
  // Every coedge runs with its (u,v) segment; each edge is used once each way.
  for (std::string const& line : expected.faceLines)
    EXPECT_EQ(line.substr(0, 7), "Plane 0") << line;
  // The model, 6 planes, 24 (u,v) segments (their B-splines go with them) and 12 lines.
  Expect_Checked_AndReadBack(scene.model, 1 + 6 + 24 + 12, expected);
}

TEST(CurvedModelExport, AClosedCylinderChecksAndReadsBackRecordForRecord)
{
  RQTest::CurvedClosedCylinder cylinder;
  Summary expected(cylinder.model);
  EXPECT_EQ(expected.Sorted().faceLines,
            (std::vector<std::string>{"Cylinder 0 | Isoparameter Curve 00 | Seam Curve 00 | Isoparameter Curve 11 | "
                                      "Seam Curve 11",
                                      "Plane 0 | Parameter Space Curve 00", "Plane 0 | Parameter Space Curve 11"}));
  expected.sheets = 3;
  expected.faces = 3;
  expected.loops = 3;
  expected.coedges = 6;
  expected.edges = 3;
  expected.vertices = 2;
  expected.strings = 3;
  expected.shells = 1;
  // The model, the cylinder, 4 curves on it, 2 planes with a (u,v) circle each, 2 circles
  // and the line.
  Expect_Checked_AndReadBack(cylinder.model, 1 + 1 + 4 + 2 + 2 + 3, expected);
}
