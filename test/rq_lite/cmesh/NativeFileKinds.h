// The native files of every model kind, for the tests of damaged files and their fuzz: a
// reader of every record the library writes (curved, mesh and compressed-mesh topology,
// the curve and surface kinds, B-splines, groups, instances and their transforms, and
// dictionary attributes), the written files of a curved cube, a mesh cube and a mesh cube
// with a compressed sheet and a compressed region (one Hex8 cell over the cube's corners),
// each with an attribute, a group and an instance, in XML and in binary, the reading of
// bytes as such a file and the deletion of what the read left, and the fuzz campaign over
// their mutants.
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
#include "rq_lite/object/NativeFileMutants.h"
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

// ---- The campaign ----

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
