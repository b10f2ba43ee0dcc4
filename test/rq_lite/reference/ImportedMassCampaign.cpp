// The mass properties of imported solids (see MeasuresCampaign.h): boxes made in the
// geometry kernel, turned and moved by the kernel's own transforms, and walked into a
// database as the export brings a model in, so that every face is the import's B-spline
// form of a plane. A box's planes are exact in that form, so its closed forms judge the
// import and the face integration together, independently of OpenCASCADE.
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

// A random rotation (a uniform unit quaternion), row by row.
void Random_Rotation(Random& random, double r[3][3])
{
  std::normal_distribution<double> normal;
  double q[4];
  double n = 0.0;
  do
  {
    for (double& c : q)
      c = normal(random);
    n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  } while (n < 1e-3);
  double const w = q[0] / n, x = q[1] / n, y = q[2] / n, z = q[3] / n;
  double const m[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                          {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                          {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      r[i][j] = m[i][j];
}

// The closed form of a box of the extents (along the rotation's columns) whose centre lies
// at `centre`: the central second moments m e_k^2 / 12 along its axes, rotated.
MassProperties Box_Record(double const r[3][3], double const extents[3], Vector3D const& centre, double mass)
{
  double s[3][3] = {};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      for (int k = 0; k < 3; k++)
        s[i][j] += r[i][k] * (mass * extents[k] * extents[k] / 12.0) * r[j][k];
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

// A kernel context with the imported box: its model in a database, everything released
// with the scene.
class ImportedBox
{
public:
  ImportedBox()
  {
    if (KV_open(&context_) == KV_SUCCESS)
      KV_setOutLevel(context_, 0);
    VUSK::Export_DictionaryRegistry();
  }
  ~ImportedBox()
  {
    if (database_)
      database_->Delete();
    delete mapper_;
    if (context_)
      KV_close(context_);
  }
  ImportedBox(ImportedBox const&) = delete;
  ImportedBox& operator=(ImportedBox const&) = delete;

  // The box of the extents with its low corner at the origin, turned by r and moved by
  // `shift` in the kernel, walked into the database; null when a step fails.
  RQ::CurvedModel* Import(double const extents[3], double const r[3][3], Vector3D const& shift)
  {
    if (!context_)
      return nullptr;
    double const data[6] = {0.0, 0.0, 0.0, extents[0], extents[1], extents[2]};
    kvo body = nullptr, transform = nullptr, moved = nullptr, model = nullptr;
    double const matrix[12] = {r[0][0], r[0][1], r[0][2], shift[0], r[1][0], r[1][1],
                               r[1][2], shift[1], r[2][0], r[2][1], r[2][2], shift[2]};
    if (KV_makeSolidBody(context_, KV_BOX, data, &body) != KV_SUCCESS ||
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
    // Tiny to huge boxes, flat ones too, near the origin or far from it.
    double const size = LogUniform(random, -2.0, 2.5);
    double extents[3];
    for (double& e : extents)
      e = size * (random() % 4 == 0 ? LogUniform(random, -2.0, 0.0) : Uniform(random, 0.3, 1.0));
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

    double const volume = extents[0] * extents[1] * extents[2];
    double const area = 2.0 * (extents[0] * extents[1] + extents[1] * extents[2] + extents[2] * extents[0]);
    Vector3D centre = shift;
    for (int i = 0; i < 3; i++)
      for (int k = 0; k < 3; k++)
        centre[i] += r[i][k] * 0.5 * extents[k];
    MassProperties const want = Box_Record(r, extents, centre, density * volume);
    double const reach = 0.5 * std::sqrt(extents[0] * extents[0] + extents[1] * extents[1] + extents[2] * extents[2]);
    double const bound = area * reach / 3.0;
    double const distance = centre.Magnitude();

    std::ostringstream in;
    in << std::setprecision(17) << "box extents " << extents[0] << " " << extents[1] << " " << extents[2]
       << " rotation {";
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

    ImportedBox scene;
    RQ::CurvedModel* const model = scene.Import(extents, r, shift);
    outcome.cases++;
    if (!model)
    {
      outcome.failures++;
      outcome.failed.push_back(index);
      out << "imported mass seed " << options.seed << " case " << index << ": " << in.str()
          << ": the box could not be imported\n";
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

    std::ostringstream fault;
    fault << std::setprecision(17);
    double worst = 0.0;
    auto check = [&](char const* name, double value, double exact, double allowed) {
      double const ratio = std::fabs(value - exact) / allowed;
      if (!(ratio <= worst))
        worst = std::isfinite(ratio) ? std::max(worst, ratio) : HUGE_VAL;
      if (!(ratio <= 1.0) && fault.tellp() == 0)
        fault << name << " " << value << " against " << exact << " (" << ratio << " times the allowance)";
    };
    // The rounding of coordinates `distance` from the origin, as in the sheets' check.
    double const rounding = 1e-13 * (1.0 + distance / reach);
    if (what & MassProperties::Volume)
      check("volume", got.volume, volume, relative ? (t + rounding) * bound : tolerance + rounding * bound);
    if (what & MassProperties::Area)
      check("area", got.area, area, relative ? (t + rounding) * area : tolerance + rounding * area);
    if (what & MassProperties::Mass)
    {
      // A shell, a region and a model take their moments about the centre of the box's
      // box, its centroid.
      MassAllowance const a = Mass_Allowed(t, density, bound, reach, distance, want.mass, 0.0);
      check("mass", got.mass, want.mass, density * a.measure);
      static char const* const axes[] = {"centroid x", "centroid y", "centroid z"};
      for (int k = 0; k < 3; k++)
        check(axes[k], got.centroid[k], want.centroid[k], a.centroid);
      check("Ixx", got.Ixx, want.Ixx, a.inertia);
      check("Iyy", got.Iyy, want.Iyy, a.inertia);
      check("Izz", got.Izz, want.Izz, a.inertia);
      check("Ixy", got.Ixy, want.Ixy, a.inertia);
      check("Iyz", got.Iyz, want.Iyz, a.inertia);
      check("Izx", got.Izx, want.Izx, a.inertia);
    }
    if (code != RQ::Error::No_errors)
    {
      outcome.refused++;
      if (worst <= 1.0)
        outcome.refusedWithin++;
      continue;
    }
    outcome.worst = std::max(outcome.worst, worst);
    if (fault.tellp() != 0)
    {
      outcome.failures++;
      outcome.failed.push_back(index);
      out << "imported mass seed " << options.seed << " case " << index << ": " << in.str() << ": " << fault.str()
          << " with status 0\n";
    }
  }
  return outcome;
}

} // namespace MeasuresCampaign
