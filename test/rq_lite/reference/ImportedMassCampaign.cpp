// The mass properties of imported solids (see MeasuresCampaign.h): boxes, spheres and
// tori made in the geometry kernel, turned and moved by the kernel's own transforms, and
// walked into a database as the export brings a model in, so that every face is the
// import's B-spline form of its surface. The import gives a box's planes as bilinear
// patches and a sphere or a torus as one untrimmed rational quadratic patch, all exact, so
// that the closed forms of the solids judge the face integration alone (an imported
// sphere's volume meets its closed form to 9e-14 and a torus's to 7e-15 at 1e-11). The
// cylinders' and cones' caps are trimmed by fitted circles, which leave gaps of about
// 1e-5 of the radius against their exact side faces: no closed form holds for them.
#include <cmath>
#include <iomanip>
#include <ostream>
#include <random>
#include <sstream>

#include "MeasuresCampaign.h"
#include "kelvane/kelvane.h"
#include "rq/base/MassProperties.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedModel.h"
#include "rq/object/Database.h"
#include "rq/object/EntityList.h"
#include "rq/object/ForeignEntityMapper.h"
#include "rq/operations/OperationsServices.h"
#include "rq/topology/Region.h"
#include "rq/topology/Shell.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "vusk/VuskAttributes.h"
#include "vusk/VuskWalk.h"

namespace MeasuresCampaign
{
namespace
{

using RQ::MassProperties;
using RQ::Vector3D;

// The closed form of a solid whose central second moments along the rotation's columns
// are `local` and whose centroid lies at `centre`, rotated into the world's axes.
MassProperties Solid_Record(double const r[3][3], double const local[3], Vector3D const& centre, double mass)
{
  double s[3][3] = {};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < 3; k++)
        s[i][j] += r[i][k] * local[k] * r[j][k];
  MassProperties record;
  record.mass = mass;
  record.centroid = centre;
  record.Ixx = s[1][1] + s[2][2];
  record.Iyy = s[2][2] + s[0][0];
  record.Izz = s[0][0] + s[1][1];
  record.Ixy = s[0][1];
  record.Iyz = s[1][2];
  record.Izx = s[2][0];
  return record;
}

// A kernel context with the imported solid: its model in a database, everything released
// with the scene.
class ImportedSolid
{
public:
  ImportedSolid()
  {
    if (KV_open(&context_) == KV_SUCCESS)
      KV_setOutLevel(context_, 0);
    VUSK::Export_DictionaryRegistry();
  }
  ~ImportedSolid()
  {
    if (database_)
      database_->Delete();
    delete mapper_;
    if (context_)
      KV_close(context_);
  }
  ImportedSolid(ImportedSolid const&) = delete;
  ImportedSolid& operator=(ImportedSolid const&) = delete;

  // The kernel's solid of the kind and data (KV_makeSolidBody), turned by r and moved by
  // `shift` in the kernel, walked into the database; null when a step fails.
  RQ::CurvedModel* Import(int kind, double const* data, double const r[3][3], Vector3D const& shift)
  {
    if (!context_)
      return nullptr;
    kvo body = nullptr, transform = nullptr, moved = nullptr, model = nullptr;
    double const matrix[12] = {r[0][0], r[0][1], r[0][2], shift[0], r[1][0], r[1][1],
                               r[1][2], shift[1], r[2][0], r[2][1], r[2][2], shift[2]};
    if (KV_makeSolidBody(context_, kind, data, &body) != KV_SUCCESS ||
        KV_makeTransform(context_, matrix, &transform) != KV_SUCCESS ||
        KV_copyObject(body, transform, &moved) != KV_SUCCESS ||
        KV_makeTopology(context_, nullptr, KV_MODEL, 0, nullptr, 1, &moved, nullptr, &model) != KV_SUCCESS)
      return nullptr;
    database_ = new RQ::Database();
    RQ::Error status = RQ::Error::No_errors;
    {
      // The walk's progress and the notes of its repairs.
      RQTest::RecordingErrorHandler const quiet;
      status = VUSK::ParseModel(model, database_, false, &mapper_);
    }
    if (status != RQ::Error::No_errors || !mapper_)
      return nullptr;
    return RQ::CurvedModel::Downcast(
      mapper_->ForeignEnt_Inquire_NativeEnt(static_cast<unsigned long>(VUSK::Walk_Key(VUSK::WalkClass::Body, 1, 0))));
  }

private:
  kvo context_ = nullptr;
  RQ::Database* database_ = nullptr;
  RQ::ForeignEntityMapper* mapper_ = nullptr;
};

} // namespace

Outcome ImportedMassFamily(varn_test::CampaignOptions const& options, std::ostream& out)
{
  OperationsServices::Install();
  Outcome outcome;
  outcome.family = "imported mass";
  for (std::size_t index = options.first; index < options.first + options.count; index++)
  {
    Random random(varn_test::CaseSeed(options.seed, index));
    int const kind = static_cast<int>(index % 3); // 0 box, 1 sphere, 2 torus
    // Tiny to huge solids, flat boxes and thin tori too, near the origin or far from it;
    // no edge shorter than 1e-3, ten times LargeSamePoint_ at the default model size (the
    // import refuses boxes a few times LargeSamePoint_ thin).
    double const size = LogUniform(random, -1.5, 2.5);
    double extents[3];
    for (double& e : extents)
      e = size * (random() % 4 == 0 ? LogUniform(random, -1.5, 0.0) : Uniform(random, 0.3, 1.0));
    double const minor = size * Uniform(random, 0.05, 0.95);
    double r[3][3];
    Random_Rotation(random, r);
    double const far = random() % 4 == 0 ? LogUniform(random, 1.0, 4.0) * size : Uniform(random, 0.0, 3.0) * size;
    Vector3D const shift(Uniform(random, -1.0, 1.0) * far, Uniform(random, -1.0, 1.0) * far,
                         Uniform(random, -1.0, 1.0) * far);
    double const t = LogUniform(random, -12.0, -4.0);
    bool const relative = random() % 4 != 0;
    double const density = random() % 2 ? 1.0 : LogUniform(random, -1.0, 1.0);
    int const request = static_cast<int>(random() % 3); // 0 area, 1 volume, 2 the full set
    int const level = static_cast<int>(random() % 3);   // 0 model, 1 region, 2 shell

    // The closed forms: volume, area, the central second moments along the solid's own
    // axes (the torus's axis its third), the centroid and the reach from it.
    double volume = 0.0, area = 0.0, local[3] = {0.0, 0.0, 0.0}, reach = 0.0;
    Vector3D centre = shift;
    double data[8] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    int kernelKind = KV_BOX;
    std::ostringstream in;
    in << std::setprecision(17);
    if (kind == 0)
    {
      volume = extents[0] * extents[1] * extents[2];
      area = 2.0 * (extents[0] * extents[1] + extents[1] * extents[2] + extents[2] * extents[0]);
      for (int k = 0; k < 3; k++)
        local[k] = extents[k] * extents[k] / 12.0;
      for (int i = 0; i < 3; i++)
        for (int k = 0; k < 3; k++)
          centre[i] += r[i][k] * 0.5 * extents[k];
      reach = 0.5 * std::sqrt(extents[0] * extents[0] + extents[1] * extents[1] + extents[2] * extents[2]);
      for (int k = 0; k < 3; k++)
        data[3 + k] = extents[k];
      in << "box extents " << extents[0] << " " << extents[1] << " " << extents[2];
    }
    else if (kind == 1)
    {
      volume = 4.0 / 3.0 * M_PI * size * size * size;
      area = 4.0 * M_PI * size * size;
      local[0] = local[1] = local[2] = 0.2 * size * size;
      reach = size;
      kernelKind = KV_SPHERE;
      data[3] = size;
      in << "sphere radius " << size;
    }
    else
    {
      volume = 2.0 * M_PI * M_PI * size * minor * minor;
      area = 4.0 * M_PI * M_PI * size * minor;
      // Per unit mass: across the axis (R^2 / 2 + 5 r^2 / 8) and about it (R^2 + 3 r^2 / 4)
      // as moments of inertia; the second moments follow from their sums.
      double const across = 0.5 * size * size + 0.625 * minor * minor, axial = size * size + 0.75 * minor * minor;
      local[0] = local[1] = 0.5 * axial;
      local[2] = across - 0.5 * axial;
      reach = size + minor;
      kernelKind = KV_TORUS;
      data[5] = 1.0;
      data[6] = size;
      data[7] = minor;
      in << "torus radii " << size << " " << minor;
    }
    double const mass = density * volume;
    for (double& m : local)
      m *= mass;
    MassProperties const want = Solid_Record(r, local, centre, mass);
    double const bound = area * reach / 3.0;
    double const distance = centre.Magnitude();

    in << " rotation {";
    for (int i = 0; i < 3; i++)
      in << (i ? " " : "") << r[i][0] << " " << r[i][1] << " " << r[i][2];
    in << "} shift (" << shift[0] << ", " << shift[1] << ", " << shift[2] << ")";

    int what = request == 0   ? MassProperties::Area
               : request == 1 ? MassProperties::Volume
                              : MassProperties::Volume | MassProperties::Area | MassProperties::Inertia;
    if (!relative)
      what &= ~MassProperties::Inertia; // an absolute tolerance is checked on the measures alone
    double const tolerance = relative ? t : t * (what & MassProperties::Volume ? volume : area);
    static char const* const levels[] = {"model", "region", "shell"};
    in << " at the " << levels[level] << " what " << what << " density " << density << " tolerance " << tolerance
       << (relative ? " relative" : " absolute");

    ImportedSolid scene;
    RQ::CurvedModel* const model = scene.Import(kernelKind, data, r, shift);
    outcome.cases++;
    if (!model)
    {
      outcome.failures++;
      outcome.failed.push_back(index);
      out << "imported mass seed " << options.seed << " case " << index << ": " << in.str()
          << ": the solid could not be imported\n";
      continue;
    }
    MassProperties got;
    RQ::Error code = RQ::Error::Invalid_entity;
    if (level == 0)
      code = model->Compute_MassProperties(density, what, tolerance, relative, &got);
    else
    {
      RQ::EntityList<RQ::Region> regions;
      model->Inquire_Regions(&regions, nullptr);
      RQ::Region const* const region = regions.Size() > 1 ? regions[1] : nullptr;
      RQ::EntityList<RQ::Shell> shells;
      if (region)
        region->Inquire_Shells(&shells, nullptr);
      if (region && level == 1)
        code = region->Compute_MassProperties(density, what, tolerance, relative, &got);
      else if (region && shells.Size() == 1)
        code = shells[0]->Compute_MassProperties(density, what, tolerance, relative, &got);
    }

    MassCaseJudge judge;
    // The rounding of coordinates `distance` from the origin, as in the sheets' check.
    double const rounding = 1e-13 * (1.0 + distance / reach);
    if (what & MassProperties::Volume)
      judge.Check("volume", got.volume, volume, relative ? (t + rounding) * bound : tolerance + rounding * bound);
    if (what & MassProperties::Area)
      judge.Check("area", got.area, area, relative ? (t + rounding) * area : tolerance + rounding * area);
    if (what & MassProperties::Mass)
    {
      // A shell, a region and a model take their moments about the centre of the solid's
      // box, its centroid.
      judge.Check_Moments(got, want, Mass_Allowed(t, density, bound, reach, distance, want.mass, 0.0), density);
    }
    judge.Count(code, "imported mass", options.seed, index, in.str(), &outcome, out);
  }
  return outcome;
}

} // namespace MeasuresCampaign
