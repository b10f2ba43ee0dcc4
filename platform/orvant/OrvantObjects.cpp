// The framework stand-in's problems and analyses: opening a problem from a kernel model
// file, loading an analysis through a module's entry points, and the release of both.
#include "OrvantObjects.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <set>

#include <udunits2.h>

#include "kelvane/kelvane.h"

namespace orvant
{
namespace
{

// Addresses of the problems now open, against which problemOf tests a client's handle.
std::set<const Problem*>& openProblems()
{
  static std::set<const Problem*> problems;
  return problems;
}

// Fills the client's view of a problem, analysis or value. It stores plain pointers, so name,
// blind and host must stay at their addresses as long as the object is in use.
void initObject(orvantObject& object, int oclass, int subtype, char* name,
                orvantObject* parent, void* blind, void* host)
{
  object.magicnumber = ORVANT_OBJMAGIC;
  object.oclass = oclass;
  object.subtype = subtype;
  object.name = name;
  object.parent = parent;
  object.blind = blind;
  object.ownHost = host;
}

void stampOwner(OwnerTexts& texts, orvantOwner& owner)
{
  texts.program = "orvant";
  texts.process = std::to_string(static_cast<long>(getpid()));
  const char* user = std::getenv("USER");
  texts.user = user != nullptr ? user : "";
  // The owner record points into texts, which must therefore be filled first, outlive it and not
  // be reassigned later.
  owner.pname = &texts.program[0];
  owner.pID = &texts.process[0];
  owner.user = &texts.user[0];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0, so tm_mon 0 is stored as month 1.
  const int when[6] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec};
  for (int i = 0; i < 6; i++)
    owner.datetime[i] = when[i];
}

void freeErrors(orvantErrs* errors)
{
  if (errors == nullptr) return;
  // Each text is an allocation of its own, and so is the array of them; both go before the record.
  for (int i = 0; i < errors->nError; i++)
    if (errors->texts != nullptr) KV_free(errors->texts[i]);
  KV_free(errors->texts);
  KV_free(errors);
}

// The model's bodies and its real attributes (value list 4).
void readModel(Problem& p)
{
  int oclass = 0, mtype = 0, nchild = 0;
  kvo geom = nullptr;
  kvo* children = nullptr;
  int* senses = nullptr;
  double limits[4];
  int status = KV_getTopology(p.model, &geom, &oclass, &mtype, limits, &nchild, &children, &senses);
  if (status != 0)
    throw OrvantError(status, "cannot read the model's bodies");
  p.bodies.assign(children, children + nchild);

  int nattr = 0;
  status = KV_attributeNum(p.model, &nattr);
  if (status != 0)
    throw OrvantError(status, "cannot read the model's attributes");
  // Two passes: the indexes of the non-empty real attributes are gathered first, so that the value
  // array gets its final size at once. With a text at 1 and reals at 2 and 3, reals holds 2 and 3,
  // and attribute 2 becomes geometry output 0.
  std::vector<int> reals;
  for (int i = 1; i <= nattr; i++)
  {
    const char* name = nullptr;
    int atype = 0, len = 0;
    const int* ints = nullptr;
    const double* rvals = nullptr;
    const char* str = nullptr;
    status = KV_attributeGet(p.model, i, &name, &atype, &len, &ints, &rvals, &str);
    if (status != 0)
      throw OrvantError(status, "cannot read a model attribute");
    if (atype == KV_ATTRREAL && len > 0) reals.push_back(i);
  }
  // Must not be resized after this, since the objects made below keep pointers to its elements.
  p.geomOutValues.resize(reals.size());
  for (size_t k = 0; k < reals.size(); k++)
  {
    const char* name = nullptr;
    int atype = 0, len = 0;
    const int* ints = nullptr;
    const double* rvals = nullptr;
    const char* str = nullptr;
    KV_attributeGet(p.model, reals[k], &name, &atype, &len, &ints, &rvals, &str);
    orvantValue& value = p.geomOutValues[k];
    value = blankValue();
    // An attribute of len reals becomes a column of len rows.
    setValue(value, len, 1, rvals);
    value.ownFixed = 1;
    auto object = std::make_unique<ValueObject>();
    object->name = name;
    // The name pointer leads into the heap-held ValueObject, so it survives the move of the
    // unique_ptr into the list.
    initObject(object->object, ORVANT_VALUE, ORVANT_GEOMETRYOUT, &object->name[0],
               &p.object, &value, &p);
    p.geomOutList.push_back(&object->object);
    p.geomOutObjects.push_back(std::move(object));
  }
}

// The unit database of the library, read quietly; null when it cannot be read.
void* readUnitSystem()
{
  // The message handler belongs to the whole library, so the previous one is put back after the
  // read.
  ut_error_message_handler previous = ut_set_error_message_handler(ut_ignore);
  ut_system* system = ut_read_xml(nullptr);
  ut_set_error_message_handler(previous);
  return system;
}

// Calls aimInputs or aimOutputs for rows 1..n into values, making their objects.
template <class RowFn>
void describeRows(Analysis& a, RowFn row, int n, int subtype, std::vector<orvantValue>& values,
                  std::vector<std::unique_ptr<ValueObject>>& objects,
                  std::vector<orvantObject*>& list)
{
  // Sized once before the loop: the module writes into these records and the objects point to
  // them.
  values.assign(static_cast<size_t>(n), blankValue());
  for (int i = 1; i <= n; i++)
  {
    char* name = nullptr;
    // Rows count from 1 for the module and from 0 in the vector, so row 1 fills values[0].
    const int status = row(a.record.instance, &a.info, i, &name, &values[i - 1]);
    auto object = std::make_unique<ValueObject>();
    object->name = name != nullptr ? name : "";
    // The name is the module's allocation, copied above and freed before the status test, so a
    // failing row does not leak it.
    KV_free(name);
    if (status != 0)
      throw OrvantError(status, "row " + std::to_string(i) + " of module " + a.moduleName);
    initObject(object->object, ORVANT_VALUE, subtype, &object->name[0], &a.object,
               &values[i - 1], &a);
    list.push_back(&object->object);
    objects.push_back(std::move(object));
  }
}

// aimInitialize, as a query and then for real: the instance number of the analysis.
void initializeInstance(Analysis& a, int& nIn, int& nOut)
{
  ModuleLibrary& m = *a.module;
  int qFlag = 1;
  int nFields = 0;
  char** names = nullptr;
  int* ranks = nullptr;
  // The query call, with qFlag 1, makes no instance; the second call, with qFlag 0, does.
  int status = m.initialize(-1, nullptr, &qFlag, nullptr, &nIn, &nOut, &nFields, &names, &ranks);
  if (status != 0)
    throw OrvantError(status, "query of module " + m.name);
  qFlag = 0;
  status = m.initialize(-1, nullptr, &qFlag, nullptr, &nIn, &nOut, &nFields, &names, &ranks);
  // Stored before the status is tested, so that ~Analysis frees whatever a failing call has handed
  // over.
  a.nFields = nFields;
  a.fieldNames = names;
  a.ranks = ranks;
  if (status != 0)
    throw OrvantError(status, "initialisation of module " + m.name);
  // A negative count would turn into a huge size when describeRows converts it to size_t.
  if (nIn < 0 || nOut < 0 || nFields < 0)
    throw OrvantError(ORVANT_BADVALUE, "module " + m.name + " gave negative counts");
  // Numbers run from 0 per loaded module, across problems, and a failed initialisation uses none
  // up. They start again at 0 once the module has been unloaded.
  a.record.instance = m.instances++;
}

} // namespace

Analysis::~Analysis()
{
  for (orvantValue& v : inputValues) clearValue(v);
  for (orvantValue& v : outputValues) clearValue(v);
  // The first half of bodies are the problem's and belong to the model; the second half are this
  // analysis's own. With 3 bodies, slots 0 to 2 are left alone and 3 to 5 are deleted where
  // filled.
  const size_t nBody = bodies.size() / 2;
  for (size_t k = nBody; k < bodies.size(); k++)
    if (bodies[k] != nullptr) KV_deleteObject(bodies[k]);
  if (fieldNames != nullptr)
    for (int i = 0; i < nFields; i++) KV_free(fieldNames[i]);
  KV_free(fieldNames);
  KV_free(ranks);
  freeErrors(errors);
  object.magicnumber = 0;
}

void Analysis::takeErrors(orvantErrs* handed)
{
  // A module may hand back the report already held; freeing it first would leave errors dangling.
  // A null report clears the old one.
  if (handed == errors) return;
  freeErrors(errors);
  errors = handed;
}

Problem::~Problem()
{
  // One release per module matches the single count loadAnalysis made for this problem. The last
  // user's release unloads the library while the analyses still exist, which works because
  // ~Analysis calls no module entry point.
  for (ModuleLibrary* m : modules) releaseModule(*m);
  // The analyses go before the model, and the model before the context it was loaded into.
  analyses.clear();
  for (orvantValue& v : geomOutValues) clearValue(v);
  if (model != nullptr) KV_deleteObject(model);
  if (context != nullptr) KV_close(context);
  ut_free_system(static_cast<ut_system*>(unitSystem));
  object.magicnumber = 0;
}

// Builds a problem in stages: context, model, bodies and geometry outputs, units, then the record
// modules see. A throw at any stage lets ~Problem release what exists so far, hence its null
// tests.
std::unique_ptr<Problem> openProblem(const char* file, const char* project)
{
  auto p = std::make_unique<Problem>();
  p->record = std::make_unique<orvantProblemRecord>();
  p->projectName = project != nullptr ? project : "";
  int status = KV_open(&p->context);
  if (status != 0)
    throw OrvantError(status, "cannot open a kernel context");
  status = KV_loadModel(p->context, 0, file, &p->model);
  if (status != 0)
    throw OrvantError(status, std::string("cannot load ") + file);
  readModel(*p);
  p->unitSystem = readUnitSystem();
  // The record borrows pointers into the problem's vectors, so it is filled after readModel has
  // completed them.
  orvantProblemRecord& r = *p->record;
  r.context = p->context;
  r.model = p->model;
  r.modeller = p->model; // the modeller stand-in takes a kernel model as its model
  r.unitSystem = p->unitSystem;
  r.nBody = static_cast<int>(p->bodies.size());
  r.bodies = p->bodies.data();
  r.nGeomOut = static_cast<int>(p->geomOutList.size());
  r.geomOut = p->geomOutList.data();
  r.geomSerial = 1;
  initObject(p->object, ORVANT_PROBLEM, 0, &p->projectName[0], nullptr, &r, p.get());
  stampOwner(p->ownerTexts, p->owner);
  // Registered last, so that a problem which failed to open is never in the set.
  openProblems().insert(p.get());
  return p;
}

void forgetProblem(const Problem* p)
{
  openProblems().erase(p);
}

Problem* problemOf(orvantObject* object)
{
  // Looked up among the open problems before anything is read through the handle: the
  // handle of a closed problem points at freed memory.
  if (object == nullptr)
    throw OrvantError(ORVANT_BADOBJECT, "not a problem");
  // Addresses alone are compared, so a stale handle is never dereferenced.
  for (const Problem* p : openProblems())
    if (&p->object == object)
      return const_cast<Problem*>(p);
  throw OrvantError(ORVANT_BADOBJECT, "not an open problem");
}

Analysis& loadAnalysis(Problem& p, const std::string& name, const std::string& path,
                       const std::vector<orvantObject*>& parents)
{
  // The tests run from left to right: ownHost is cast to an Analysis only once the class is known.
  // Parents from another problem are refused, as they could be freed while this analysis still
  // points to them.
  for (orvantObject* parent : parents)
    if (parent == nullptr || parent->magicnumber != ORVANT_OBJMAGIC ||
        parent->oclass != ORVANT_ANALYSIS ||
        static_cast<Analysis*>(parent->ownHost)->problem != &p)
      throw OrvantError(ORVANT_BADOBJECT, "a parent is not an analysis of this problem");
  ModuleLibrary& module = acquireModule(name);
  bool known = false;
  for (ModuleLibrary* m : p.modules) known = known || m == &module;
  // Counted once per problem, however many analyses use the module: two analyses of one module in
  // one problem add 1 to users, not 2.
  if (!known)
  {
    module.users++;
    p.modules.push_back(&module);
  }

  auto a = std::make_unique<Analysis>();
  a->problem = &p;
  a->module = &module;
  a->moduleName = name;
  a->path = path;
  a->parents = parents;
  int nIn = 0, nOut = 0;
  initializeInstance(*a, nIn, nOut);

  orvantInstanceRecord& r = a->record;
  // These pointers lead into the analysis's own strings and vectors, which must not be reassigned
  // or grown from here on.
  r.moduleName = &a->moduleName[0];
  r.path = &a->path[0];
  r.nParent = static_cast<int>(a->parents.size());
  r.parents = a->parents.data();
  a->bodies = p.bodies;
  // Doubles the array with null slots, the half that ~Analysis later deletes: 3 bodies give 6
  // slots.
  a->bodies.resize(2 * p.bodies.size(), nullptr);
  r.nBody = static_cast<int>(p.bodies.size());
  r.bodies = a->bodies.data();
  r.serial = p.record->geomSerial;
  // Has to be complete before describeRows, which hands info to the module with every row.
  a->info.magicnumber = ORVANT_MAGIC;
  a->info.problem = p.record.get();
  a->info.analysis = &a->record;
  initObject(a->object, ORVANT_ANALYSIS, 0, r.moduleName, &p.object, &r, a.get());
  stampOwner(a->ownerTexts, a->owner);

  describeRows(*a, module.inputs, nIn, ORVANT_ANALYSISIN, a->inputValues, a->inputObjects,
               a->inputList);
  describeRows(*a, module.outputs, nOut, ORVANT_ANALYSISOUT, a->outputValues,
               a->outputObjects, a->outputList);
  // The list pointers are taken only now, because the lists grow while the rows are described and
  // may move.
  r.nAnalysisIn = nIn;
  r.analysisIn = a->inputList.data();
  r.nAnalysisOut = nOut;
  r.analysisOut = a->outputList.data();
  // Moving the unique_ptr leaves the Analysis at its address, so the pointers set above hold. An
  // analysis that failed earlier never gets here and is destroyed, while its module stays with the
  // problem until close.
  p.analyses.push_back(std::move(a));
  return *p.analyses.back();
}

} // namespace orvant
