// The native files of every model kind, for the tests of damaged files and their fuzz: a
// reader of every record the library writes (curved, mesh and compressed-mesh topology,
// the curve and surface kinds, B-splines, groups, instances and their transforms, and
// dictionary attributes), the written files of a curved cube, a mesh cube and a mesh cube
// with a compressed sheet and a compressed region (one Hex8 cell over the cube's corners),
// each with an attribute, a group and an instance, in XML and in binary, the reading of
// bytes as such a file and the deletion of what the read left, and the byte and record
// mutations of the fuzz.
#ifndef TEST_RQ_LITE_CMESH_NATIVEFILEKINDS_H
#define TEST_RQ_LITE_CMESH_NATIVEFILEKINDS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/cmesh/CMeshRegion.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/cmesh/CMeshString.h"
#include "rq/object/DictionaryAttribute.h"
#include "rq/object/EntityReference.h"
#include "rq/object/Group.h"
#include "rq/object/Instance.h"
#include "rq/object/Transform.h"
#include "rq_lite/curved/CurvedCubeSolid.h"
#include "rq_lite/curved/CurvedIntegrationStandIn.h"
#include "rq_lite/curved/CurvedTestFiles.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "SeededCampaign.h"
#include "src/tools/ScratchFolder.h"

namespace RQTest
{

// Every record kind the library writes.
class AnyKindFileReader : public CurvedFileReader
{
public:
  explicit AnyKindFileReader(RQ::DataStream* stream) : CurvedFileReader(stream)
  {
    Register_EntityReader(RQ::BSplineCurve::NativeToken, &RQ::BSplineCurve::Read_Native);
    Register_EntityReader(RQ::BSplineCurve::NativeToken_Bezier, &RQ::BSplineCurve::Read_Native);
    Register_EntityReader(RQ::BSplineSurface::NativeToken, &SurfaceReading::Read_Native);
    Register_EntityReader(RQ::BSplineSurface::NativeToken_Bezier, &SurfaceReading::Read_Native);
    Register_EntityReader("FacePlane", &RQ::FacePlane::Read_Native);
    Register_EntityReader("SurfaceVertex", &RQ::SurfaceVertex::Read_Native);
    Register_EntityReader("MeshModel", &RQ::MeshModel::Read_Native);
    Register_EntityReader("MeshRegion", &RQ::MeshRegion::Read_Native);
    Register_EntityReader("MeshShell", &RQ::MeshShell::Read_Native);
    Register_EntityReader("MeshSheet", &RQ::MeshSheet::Read_Native);
    Register_EntityReader("MeshString", &RQ::MeshString::Read_Native);
    Register_EntityReader("MeshVertex", &RQ::MeshVertex::Read_Native);
    Register_EntityReader("MeshEdge", &RQ::MeshEdge::Read_Native);
    Register_EntityReader("MeshCoedge", &RQ::MeshCoedge::Read_Native);
    Register_EntityReader("MeshLoop", &RQ::MeshLoop::Read_Native);
    Register_EntityReader("MeshFace", &RQ::MeshFace::Read_Native);
    Register_EntityReader("CMeshSheet", &RQ::CMeshSheet::Read_Native);
    Register_EntityReader("CMeshString", &RQ::CMeshString::Read_Native);
    Register_EntityReader("CMeshRegion", &RQ::CMeshRegion::Read_Native);
    Register_EntityReader("Group", &RQ::Group::Read_Native);
    Register_EntityReader("Instance", &RQ::Instance::Read_Native);
    Register_EntityReader("Transform", &RQ::Transform::Read_Native);
    Register_AttributeReader("DictionaryAttribute", &RQ::DictionaryAttribute::Read_Native,
                             RQ::DictionaryAttribute::Singleton_AttributeRegistry());
  }

private:
  struct SurfaceReading : RQ::BSplineSurface
  {
    using RQ::BSplineSurface::Read_Native;
  };
};

enum class ModelKind
{
  Curved,
  Mesh,
  CompressedMesh
};

inline char const* Name(ModelKind kind)
{
  return kind == ModelKind::Curved ? "curved" : kind == ModelKind::Mesh ? "mesh" : "compressed mesh";
}

struct WrittenKind
{
  std::string xml;
  std::string binary;
};

// The group and the instance of a model written: deleted after the model (dropping a
// member that nothing else binds would delete it).
struct Holders
{
  RQ::Group* group = nullptr;
  RQ::Instance* instance = nullptr;
  ~Holders()
  {
    if (instance)
      instance->Delete();
    if (group)
      group->Delete();
  }
};

// The model with an attribute on it, a group of it and an instance of it, written as XML
// and binary.
inline WrittenKind Write_WithGroupAndInstance(RQ::Entity* model, char const* folderName, Holders* holders)
{
  WrittenKind made;
  varntest::ScratchFolder const folder(folderName);
  RQ::AttributeRegistry* const registry = RQ::DictionaryAttribute::Singleton_AttributeRegistry();
  // Owned by the model from here on.
  (new (registry) RQ::DictionaryAttribute(registry, model))->Insert("name", "model");
  RQ::Group* group = nullptr;
  EXPECT_EQ(RQ::Group::Create(RQ::EntityList<RQ::Entity>(model), &group), RQ::Error::No_errors);
  RQ::Instance* instance = nullptr;
  EXPECT_EQ(RQ::Instance::Create(RQ::EntityList<RQ::Entity>(model), &instance), RQ::Error::No_errors);
  instance->Apply_Transform(RQ::TransformMatrix::Translation(RQ::Vector3D(1, 2, 3)));
  RQ::EntityList<RQ::Entity> list(model);
  list.Append(group);
  list.Append(instance);
  for (bool ascii : {true, false})
  {
    std::string const path = folder.file(ascii ? "model.xml" : "model.bin");
    EXPECT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &list, ascii), RQ::Error::No_errors);
    (ascii ? made.xml : made.binary) = File_Contents(path);
  }
  holders->group = group;
  holders->instance = instance;
  return made;
}

inline WrittenKind const& Written(ModelKind kind)
{
  static WrittenKind const curved = [] {
    Holders holders;
    CurvedCubeSolid cube;
    return Write_WithGroupAndInstance(cube.model, "rq_native_kinds_curved", &holders);
  }();
  static WrittenKind const mesh = [] {
    Holders holders;
    MeshCube cube;
    return Write_WithGroupAndInstance(cube.model, "rq_native_kinds_mesh", &holders);
  }();
  static WrittenKind const compressed = [] {
    RQ::CMeshServices::Install();
    Holders holders;
    MeshCube cube;
    EXPECT_EQ(cube.sheet->Compress(), RQ::Error::No_errors);
    // Owned by the cube's finite region, which deletes it.
    RQ::CMeshRegion* const region = RQ::CMeshRegion::Create(FiniteRegion(cube.model));
    RQ::EntityList<RQ::MeshVertex> corners;
    for (RQ::MeshVertex* vertex : cube.vertices)
      corners.Append(vertex);
    RQ::CMeshCell* cell = nullptr;
    EXPECT_EQ(region->Create_CMeshCell(&corners, RQ::CMeshElement::Hex8, &cell), RQ::Error::No_errors);
    return Write_WithGroupAndInstance(cube.model, "rq_native_kinds_compressed", &holders);
  }();
  return kind == ModelKind::Curved ? curved : kind == ModelKind::Mesh ? mesh : compressed;
}

struct ReadOutcome
{
  RQ::Error status = RQ::Error::No_errors;
  std::vector<std::string> errors;
  // Of a successful read: the first error each failing integrity check logged.
  std::vector<std::string> failedChecks;
  // Entities of the read left alive once everything was deleted.
  int left = 0;
};

// Reads the bytes as a native file; a success hands out entities that are checked and
// deleted; after a failure every entity the reader lists is deleted on its own, in record
// order or, with `reverse`, from the last record up. Either way nothing may be left.
inline ReadOutcome Read_AndDelete(std::string const& bytes, bool ascii, bool reverse)
{
  static varntest::ScratchFolder const folder("rq_native_kinds_read");
  RQ::CMeshServices::Install();
  std::string const path = folder.file(ascii ? "mutant.xml" : "mutant.bin");
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ReadOutcome outcome;
  RecordingErrorHandler log;
  CurvedIntegrationStandIn const integration;
  {
    FileStream in(path, ascii, false);
    if (!in.Get())
    {
      ADD_FAILURE() << "cannot open " << path;
      return outcome;
    }
    AnyKindFileReader reader(in.Get());
    RQ::EntityList<RQ::Entity> result;
    outcome.status = reader.ReadDataStream(&result);
    RQ::EntityList<RQ::Entity> made;
    reader.Inquire_ReadEntities(&made);
    // Handles that read null once their entity is gone, also as a side effect.
    std::vector<RQ::EntityReference<RQ::Entity>> handles;
    for (int i = 0; i < made.Size(); i++)
      handles.emplace_back(made[reverse ? made.Size() - 1 - i : i]);
    if (outcome.status == RQ::Error::No_errors)
    {
      for (int i = 0; i < result.Size(); i++)
      {
        std::size_t const before = log.Texts("error").size();
        if (result[i]->Check_Integrity(0, nullptr) != RQ::Error::No_errors)
        {
          std::vector<std::string> const errors = log.Texts("error");
          outcome.failedChecks.push_back(errors.size() > before ? errors[before] : "(no message)");
        }
      }
      // The model first, then the groups and instances that held it (deleting them
      // first would take the model with them); the leftover count below catches a leak.
      std::vector<RQ::EntityReference<RQ::Entity>> results;
      for (int i = 0; i < result.Size(); i++)
        results.emplace_back(result[i]);
      for (int pass = 0; pass < 2; pass++)
        for (RQ::EntityReference<RQ::Entity>& handle : results)
          if (RQ::Entity* const entity = handle.Get())
            if ((pass == 1) == (RQ::Group::Downcast(entity) != nullptr))
            {
              // A curve an edge still binds refuses (2085) and goes with the model.
              handle = nullptr;
              entity->Delete();
            }
    }
    else
    {
      EXPECT_EQ(result.Size(), 0);
      // A refused delete (a curve its edge still binds) goes with the edge; an entity whose
      // deletion was refused keeps its handle, so that one nothing took counts as left.
      for (RQ::EntityReference<RQ::Entity>& handle : handles)
        if (RQ::Entity* const entity = handle.Get())
        {
          handle = nullptr;
          if (entity->Delete() == RQ::Error::Strongly_bound)
            handle = entity;
        }
    }
    for (RQ::EntityReference<RQ::Entity>& handle : handles)
      if (RQ::Entity* const entity = handle.Get())
      {
        outcome.left++;
        handle = nullptr;
        entity->Delete();
      }
  }
  outcome.errors = log.Texts("error");
  return outcome;
}

inline std::string All(std::vector<std::string> const& texts)
{
  std::string all;
  for (std::string const& text : texts)
    all += text;
  return all;
}

// ---- Mutations ----

inline std::vector<std::string> Lines(std::string const& text)
{
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size())
  {
    std::size_t const end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

inline std::string Joined(std::vector<std::string> const& lines)
{
  std::string text;
  for (std::string const& line : lines)
    text += line + "\n";
  return text;
}

// One record of an XML file: its class, its UID text, its header and footer lines.
struct XmlRecord
{
  std::string name;
  std::string uid;
  std::size_t header;
  std::size_t footer;
};

inline std::vector<XmlRecord> XmlRecords(std::vector<std::string> const& lines)
{
  std::vector<XmlRecord> records;
  for (std::size_t i = 0; i < lines.size(); i++)
  {
    std::string const& line = lines[i];
    std::size_t const space = line.find(" UID=\"");
    if (line.size() < 2 || line[0] != '<' || line[1] == '/' || line[1] == '?' || space == std::string::npos)
      continue;
    std::string const name = line.substr(1, space - 1);
    std::string const uid = line.substr(space + 6, line.find('"', space + 6) - space - 6);
    std::size_t footer = i + 1;
    while (footer < lines.size() && lines[footer] != "</" + name + ">")
      footer++;
    records.push_back({name, uid, i, footer});
  }
  return records;
}

// A byte-level mutant: bytes changed, the file cut, a piece copied or dropped.
inline std::string Mutate_Bytes(std::string bytes, std::mt19937_64& random)
{
  auto at = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
  switch (std::uniform_int_distribution<int>(0, 3)(random))
  {
  case 0:
    for (int n = std::uniform_int_distribution<int>(1, 4)(random); n > 0; n--)
      bytes[at(bytes.size())] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    break;
  case 1:
    bytes.resize(at(bytes.size()));
    break;
  case 2:
  {
    std::size_t const from = at(bytes.size());
    std::size_t const length = std::min<std::size_t>(bytes.size() - from, at(64) + 1);
    bytes.insert(at(bytes.size()), bytes.substr(from, length));
    break;
  }
  default:
    bytes.erase(at(bytes.size()), at(64) + 1);
    break;
  }
  return bytes;
}

// A record-level mutant of an XML file: a record dropped, copied, swapped with another,
// renamed to another class of the file or given another record's UID or a new one; an
// integer field moved by one; or a reference field that names a record of one class set
// to a record of another class.
inline std::string Mutate_Records(std::string const& text, std::mt19937_64& random)
{
  std::vector<std::string> lines = Lines(text);
  std::vector<XmlRecord> const records = XmlRecords(lines);
  auto pick = [&]() -> XmlRecord const& {
    return records[std::uniform_int_distribution<std::size_t>(0, records.size() - 1)(random)];
  };
  XmlRecord const& a = pick();
  XmlRecord const& b = pick();
  auto body = [&](XmlRecord const& r) {
    return std::vector<std::string>(lines.begin() + static_cast<long>(r.header),
                                    lines.begin() + static_cast<long>(r.footer) + 1);
  };
  // The integer lines of a record's body, and the record each names as a UID.
  auto integers = [&](XmlRecord const& r) {
    std::vector<std::size_t> found;
    for (std::size_t i = r.header + 1; i < r.footer && i < lines.size(); i++)
      if (!lines[i].empty() && lines[i].find_first_not_of("0123456789") == std::string::npos)
        found.push_back(i);
    return found;
  };
  auto named = [&](std::string const& uid) -> XmlRecord const* {
    for (XmlRecord const& r : records)
      if (r.uid == uid)
        return &r;
    return nullptr;
  };
  std::vector<std::string> out = lines;
  switch (std::uniform_int_distribution<int>(0, 7)(random))
  {
  case 0:
    out.clear();
    for (std::size_t i = 0; i < lines.size(); i++)
      if (i < a.header || i > a.footer)
        out.push_back(lines[i]);
    break;
  case 1:
  {
    std::vector<std::string> const copy = body(a);
    out.insert(out.begin() + static_cast<long>(b.footer) + 1, copy.begin(), copy.end());
    break;
  }
  case 2:
  {
    XmlRecord const& first = a.header < b.header ? a : b;
    XmlRecord const& second = a.header < b.header ? b : a;
    if (first.footer >= second.header)
      return text;
    out.assign(lines.begin(), lines.begin() + static_cast<long>(first.header));
    for (auto const& part : {body(second),
                             std::vector<std::string>(lines.begin() + static_cast<long>(first.footer) + 1,
                                                      lines.begin() + static_cast<long>(second.header)),
                             body(first)})
      out.insert(out.end(), part.begin(), part.end());
    out.insert(out.end(), lines.begin() + static_cast<long>(second.footer) + 1, lines.end());
    break;
  }
  case 3:
    out[a.header] = "<" + b.name + " UID=\"" + a.uid + "\">";
    out[a.footer] = "</" + b.name + ">";
    break;
  case 4:
  {
    // Renumbered: another record's UID, or one no record has.
    std::string const uid = random() % 2 ? b.uid : std::to_string(records.size() + 1 + random() % 4);
    out[a.header] = "<" + a.name + " UID=\"" + uid + "\">";
    break;
  }
  case 5:
  {
    std::vector<std::size_t> const fields = integers(a);
    if (fields.empty())
      return text;
    std::size_t const at = fields[random() % fields.size()];
    long long const value = std::stoll(lines[at].substr(0, 18));
    out[at] = std::to_string(value + (random() % 2 ? 1 : -1));
    break;
  }
  case 6:
  {
    std::vector<std::size_t> const fields = integers(a);
    if (fields.empty())
      return text;
    out[fields[random() % fields.size()]] = random() % 2 ? "0" : a.uid;
    break;
  }
  default:
  {
    // A reference to a record of one class set to a record of another.
    std::vector<std::size_t> references;
    for (std::size_t at : integers(a))
      if (named(lines[at]))
        references.push_back(at);
    if (references.empty())
      return text;
    std::size_t const at = references[random() % references.size()];
    std::string const before = named(lines[at])->name;
    std::vector<XmlRecord const*> others;
    for (XmlRecord const& r : records)
      if (r.name != before)
        others.push_back(&r);
    if (others.empty())
      return text;
    out[at] = others[random() % others.size()]->uid;
    break;
  }
  }
  return Joined(out);
}

// ---- The campaign ----

// Findings of an integrity check that a file whose values were changed may give after a
// sound read (the reader checks each record and each link's class, and leaves judging the
// model to the check): a coordinate moved away from the edges and faces through it, a
// cached box that no longer holds its curve, a sense, a stored owner or a link changed to
// another entity of the right class.
inline bool Accepted_ByDesign(std::string const& finding)
{
  static char const* const parts[] = {
    "No valid tolerance for ",
    "has invalid BSpline extent box!",
    "INTERNAL ERROR:  CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance:  No solution!",
    "Adjacent oriented Sheets do not belong to this Shell!",
    "Number of infinite Regions <> 1!",
    "Curved Vertex owner not correct",
    "CurvedCoedge does not have support SurfaceCurve!!",
    "Loop orientation incorrect!",
    // A stored owner or non-linear type changed, a sign or an infinite mark flipped.
    "owner not correct (computed = ",
    "owner dimension lower than non-linear dimension",
    "Invalid MeshVertex non-linear type",
    "Unexpected number of non-linear MeshEdges adjacent to non-linear MeshVertex",
    "Shell has unexpected sign",
    "First Region is not infinite!",
    "Shells adjacent to Sheet have invalid sign combinations!!",
    "Shell has SIGN_UNKNOWN!",
    "Invalid FacePlane normal at ",
    "is compressed but ",
    // A link changed to another entity of the right class, or emptied where the record
    // may hold none.
    "adj Coedges in Loop do not share Vertices!",
    "CurvedEdge does not have support Curve!!",
    "CurvedFace does not have support Surface!!",
    "supported by SurfaceCurve not shared with an adjacent CurvedCoedge!",
    "SurfaceCurve does not reference same Surface as CurvedFace!!",
    "MeshCoedge does not have a SurfaceVertex",
    "SurfaceVertex is associated with multiple MeshVertices",
    // An edge's string changed to another string, whose edges then form no chain.
    "!= # unsorted Edges (",
    "CMeshSheet::Check_Integrity:  MeshVertex is NULL!",
    "Boundary CMeshCell does not have corresponding CMeshSheetFace!",
    // A cell's type byte changed to one without nodes, which is read as it is written.
    "has different degree (",
    // A p-curve's B-spline given three coordinates, or a knot moved onto another.
    "Parameter space BSplineCurve is not 2-D!",
    "C1 discontinuities in ",
    "computing cache for Parameter Space Curve",
  };
  return std::any_of(std::begin(parts), std::end(parts),
                     [&](char const* part) { return finding.find(part) != std::string::npos; });
}

struct FuzzCounts
{
  std::size_t mutants = 0;
  std::size_t refused = 0;
  std::size_t read = 0;
  std::size_t acceptedFindings = 0;
  // One line per mutant at fault (a success whose check fails outside the accepted
  // findings, or entities left after the deletion), with its index.
  std::vector<std::string> faults;
};

// Mutant `index` of the kind's files in a campaign of `seed`: XML or binary, byte- or
// (XML) record-level, deleted in record order or in reverse; read and judged.
struct FuzzMutant
{
  std::string bytes;
  bool ascii = true;
  bool records = false;
  bool reverse = false;
};

inline FuzzMutant Make_Mutant(ModelKind kind, std::uint64_t caseSeed)
{
  std::mt19937_64 random(caseSeed);
  FuzzMutant mutant;
  mutant.ascii = random() % 2 == 0;
  mutant.records = mutant.ascii && random() % 2 == 0;
  mutant.reverse = random() % 2 == 0;
  WrittenKind const& files = Written(kind);
  mutant.bytes = mutant.records ? Mutate_Records(files.xml, random)
                                : Mutate_Bytes(mutant.ascii ? files.xml : files.binary, random);
  return mutant;
}

inline void Run_FuzzCase(ModelKind kind, std::uint64_t caseSeed, std::size_t index, FuzzCounts* counts)
{
  FuzzMutant const mutant = Make_Mutant(kind, caseSeed);
  bool const ascii = mutant.ascii;
  bool const records = mutant.records;
  ReadOutcome const outcome = Read_AndDelete(mutant.bytes, ascii, mutant.reverse);
  counts->mutants++;
  std::string fault;
  if (outcome.status != RQ::Error::No_errors)
    counts->refused++;
  else
  {
    counts->read++;
    for (std::string const& finding : outcome.failedChecks)
      if (Accepted_ByDesign(finding))
        counts->acceptedFindings++;
      else
        fault += "check: " + finding;
  }
  if (outcome.left)
    fault += std::to_string(outcome.left) + " entities left after the deletion; ";
  if (!fault.empty())
    counts->faults.push_back(std::string(Name(kind)) + " mutant " + std::to_string(index) + " (" +
                             (ascii ? records ? "XML records" : "XML bytes" : "binary bytes") + ", status " +
                             std::to_string(static_cast<int>(outcome.status.ToValue())) + "): " + fault);
}

} // namespace RQTest

#endif
