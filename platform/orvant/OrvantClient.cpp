// The client calls of the framework stand-in (orvant.h): each checks its handles, does
// its work through OrvantObjects and turns every failure into a status.
#include "orvant/orvant.h"

#include <cstdio>

#include "OrvantObjects.h"

using namespace orvant;

namespace
{

// Runs a call's body; an OrvantError gives its status, anything else ORVANT_EXCEPTION.
template <class Body>
int guarded(Body body)
{
  // The client calls have C linkage, so no exception may pass beyond this point; a std::bad_alloc,
  // for example, comes back as ORVANT_EXCEPTION.
  try
  {
    return body();
  }
  catch (const OrvantError& e)
  {
    // The message text ends here; the client gets the status alone.
    return e.status();
  }
  catch (...)
  {
    return ORVANT_EXCEPTION;
  }
}

// Gives the object back when it is a live record of class oclass, else throws ORVANT_BADOBJECT.
// The null test has to precede the two reads through the pointer.
orvantObject* checked(orvantObject* object, int oclass)
{
  if (object == nullptr || object->magicnumber != ORVANT_OBJMAGIC || object->oclass != oclass)
    throw OrvantError(ORVANT_BADOBJECT, "not the object asked for");
  return object;
}

Analysis& analysisOf(orvantObject* object)
{
  // loadAnalysis stores the Analysis in ownHost, and the class check is what makes this cast
  // valid: a problem's ownHost is a Problem.
  return *static_cast<Analysis*>(checked(object, ORVANT_ANALYSIS)->ownHost);
}

// The analysis an analysis value belongs to (null for a problem's value).
Analysis* ownerAnalysis(orvantObject* value)
{
  // The subtype decides what ownHost points to: an Analysis for analysis inputs and outputs, a
  // Problem for geometry outputs.
  if (value->subtype == ORVANT_ANALYSISIN || value->subtype == ORVANT_ANALYSISOUT)
    return static_cast<Analysis*>(value->ownHost);
  return nullptr;
}

// Passes a module's error report to the analysis, which frees the report it held before, and shows
// it to the client. The client borrows the pointer: it lasts until a later report replaces it or
// the analysis goes.
void handErrors(Analysis& a, orvantErrs* handed, int* nErr, orvantErrs** errors)
{
  a.takeErrors(handed);
  if (nErr != nullptr) *nErr = a.errors != nullptr ? a.errors->nError : 0;
  if (errors != nullptr) *errors = a.errors;
}

orvantObject* findValue(const std::vector<orvantObject*>& list, const char* name)
{
  // Comparison is by content and case-sensitive; among equal names the first in the list wins.
  for (orvantObject* value : list)
    if (std::string(value->name) == name) return value;
  throw OrvantError(ORVANT_NOTFOUND, std::string("no value named ") + name);
}

// Turns a value's place in the output list into the row number that the module knows, counted from
// 1: the second output, at i = 1, gives 2.
int outputIndex(const Analysis& a, const orvantObject* value)
{
  for (size_t i = 0; i < a.outputList.size(); i++)
    if (a.outputList[i] == value) return static_cast<int>(i) + 1;
  throw OrvantError(ORVANT_BADOBJECT, "not an output of its analysis");
}

} // namespace

extern "C" int orvant_open(const char* modelFile, const char* projectName,
                           orvantObject** problem)
{
  return guarded([&] {
    if (problem == nullptr || modelFile == nullptr)
      throw OrvantError(ORVANT_BADVALUE, "orvant_open needs a file and a handle");
    *problem = nullptr;
    // The unique_ptr keeps the problem until it is complete, so a throw while opening frees it and
    // the client's handle stays null. After release the client owns it, and orvant_close deletes
    // it.
    std::unique_ptr<Problem> p = openProblem(modelFile, projectName);
    *problem = &p.release()->object;
    return 0;
  });
}

extern "C" int orvant_info(orvantObject* object, char** name, int* oclass, int* subtype,
                           orvantObject** link, orvantObject** parent, orvantOwner* owner)
{
  return guarded([&] {
    if (object == nullptr || object->magicnumber != ORVANT_OBJMAGIC)
      throw OrvantError(ORVANT_BADOBJECT, "not a framework object");
    const orvantOwner* own = nullptr;
    // A problem handle goes through problemOf, which also requires it to be open; a value has no
    // owner record of its own and reports that of its analysis or problem.
    switch (object->oclass)
    {
    case ORVANT_PROBLEM: own = &problemOf(object)->owner; break;
    case ORVANT_ANALYSIS: own = &analysisOf(object).owner; break;
    case ORVANT_VALUE:
      own = ownerAnalysis(object) != nullptr ? &ownerAnalysis(object)->owner
                                             : &static_cast<Problem*>(object->ownHost)->owner;
      break;
    default: throw OrvantError(ORVANT_BADOBJECT, "not a framework object");
    }
    // The name is the object's own storage, handed out without a copy.
    if (name != nullptr) *name = object->name;
    if (oclass != nullptr) *oclass = object->oclass;
    if (subtype != nullptr) *subtype = object->subtype;
    if (link != nullptr) *link = nullptr;
    if (parent != nullptr) *parent = object->parent;
    if (owner != nullptr) *owner = *own;
    return 0;
  });
}

extern "C" int orvant_load(orvantObject* problem, const char* name, const char* analysisPath,
                           const char* /*intent*/, const char* /*unused*/, int nParent,
                           orvantObject** parents, orvantObject** analysis)
{
  return guarded([&] {
    // Cleared before the checks, so that a refused call leaves a null handle.
    if (analysis != nullptr) *analysis = nullptr;
    Problem* p = problemOf(problem);
    if (name == nullptr || analysisPath == nullptr || analysis == nullptr || nParent < 0 ||
        (nParent > 0 && parents == nullptr))
      throw OrvantError(ORVANT_BADVALUE, "orvant_load needs a name, a path and a handle");
    // With nParent 0 the range is empty, even for a null parents pointer.
    std::vector<orvantObject*> linked(parents, parents + nParent);
    *analysis = &loadAnalysis(*p, name, analysisPath, linked).object;
    return 0;
  });
}

extern "C" int orvant_childByName(orvantObject* object, int oclass, int subtype,
                                  const char* name, orvantObject** child)
{
  return guarded([&] {
    if (child != nullptr) *child = nullptr;
    if (name == nullptr || child == nullptr)
      throw OrvantError(ORVANT_BADVALUE, "orvant_childByName needs a name and a handle");
    if (oclass != ORVANT_VALUE)
      throw OrvantError(ORVANT_BADTYPE, "only values are children by name");
    // The handle may be a problem or an analysis. The class is looked at here without throwing, so
    // that an analysis can go on to the lookup below.
    if (object != nullptr && object->magicnumber == ORVANT_OBJMAGIC &&
        object->oclass == ORVANT_PROBLEM)
    {
      Problem* p = problemOf(object);
      // Geometry inputs are a known list that is empty here, hence ORVANT_NOTFOUND; a subtype that
      // names no problem list gives ORVANT_BADLIST.
      if (subtype == ORVANT_GEOMETRYIN) throw OrvantError(ORVANT_NOTFOUND, "no geometry inputs");
      if (subtype != ORVANT_GEOMETRYOUT) throw OrvantError(ORVANT_BADLIST, "not a problem list");
      *child = findValue(p->geomOutList, name);
      return 0;
    }
    Analysis& a = analysisOf(object);
    if (subtype == ORVANT_ANALYSISIN) *child = findValue(a.inputList, name);
    else if (subtype == ORVANT_ANALYSISOUT) *child = findValue(a.outputList, name);
    else throw OrvantError(ORVANT_BADLIST, "not an analysis list");
    return 0;
  });
}

extern "C" int orvant_setValue(orvantObject* value, int nrow, int ncol, const void* data)
{
  return guarded([&] {
    checked(value, ORVANT_VALUE);
    // Outputs are filled by the module and geometry outputs by the model's attributes, so neither
    // may be overwritten by the client.
    if (value->subtype != ORVANT_ANALYSISIN)
      throw OrvantError(ORVANT_BADOBJECT, "only analysis inputs are set");
    // The record behind blind is an element of the analysis's inputValues, the array
    // orvant_preAnalysis passes to the module, so the new value takes effect at the next run.
    setValue(*static_cast<orvantValue*>(value->blind), nrow, ncol, data);
    return 0;
  });
}

extern "C" int orvant_getValue(orvantObject* value, int* type, int* length, const void** data,
                               const char** units, int* nErr, orvantErrs** errors)
{
  return guarded([&] {
    if (nErr != nullptr) *nErr = 0;
    if (errors != nullptr) *errors = nullptr;
    checked(value, ORVANT_VALUE);
    orvantValue& record = *static_cast<orvantValue*>(value->blind);
    // An output is computed anew at each read, while inputs and geometry outputs are answered
    // straight from their record.
    if (value->subtype == ORVANT_ANALYSISOUT)
    {
      Analysis& a = *ownerAnalysis(value);
      orvantErrs* handed = nullptr;
      const int status = a.module->calcOutput(a.record.instance, &a.info, value->name,
                                              outputIndex(a, value), &record, &handed);
      // The report is taken over before the status is examined, so a failing module's errors still
      // reach the client. On failure type, length, data and units are left untouched.
      handErrors(a, handed, nErr, errors);
      if (status != 0) return status;
    }
    if (type != nullptr) *type = record.type;
    if (length != nullptr) *length = record.length;
    if (data != nullptr) *data = valueData(record);
    if (units != nullptr) *units = record.units;
    return 0;
  });
}

extern "C" int orvant_preAnalysis(orvantObject* object, int* nErr, orvantErrs** errors)
{
  return guarded([&] {
    if (nErr != nullptr) *nErr = 0;
    if (errors != nullptr) *errors = nullptr;
    // A problem has no module to run: the call just confirms that the handle is open and reports
    // success.
    if (object != nullptr && object->magicnumber == ORVANT_OBJMAGIC &&
        object->oclass == ORVANT_PROBLEM)
    {
      problemOf(object);
      return 0;
    }
    Analysis& a = analysisOf(object);
    orvantErrs* handed = nullptr;
    // The module gets the input records as one array in row order: input row 1 is element 0.
    const int status = a.module->preAnalysis(a.record.instance, &a.info, a.path.c_str(),
                                             a.inputValues.data(), &handed);
    handErrors(a, handed, nErr, errors);
    return status;
  });
}

extern "C" int orvant_postAnalysis(orvantObject* analysis, const orvantOwner* owner, int* nErr,
                                   orvantErrs** errors)
{
  return guarded([&] {
    if (nErr != nullptr) *nErr = 0;
    if (errors != nullptr) *errors = nullptr;
    Analysis& a = analysisOf(analysis);
    if (owner == nullptr)
      throw OrvantError(ORVANT_BADVALUE, "orvant_postAnalysis needs the owner record");
    // Kept ahead of the module call, so it is recorded even when the module has no post-analysis
    // entry point or that entry point fails.
    a.postOwner = *owner;
    // This entry point is optional and null when the library lacks it; the analysis then keeps its
    // earlier error report.
    if (a.module->postAnalysis == nullptr) return 0;
    orvantErrs* handed = nullptr;
    const int status = a.module->postAnalysis(a.record.instance, &a.info, a.path.c_str(), &handed);
    handErrors(a, handed, nErr, errors);
    return status;
  });
}

extern "C" int orvant_close(orvantObject* problem)
{
  return guarded([&] {
    Problem* p = problemOf(problem);
    // Taken out of the open set before the delete, so that problemOf cannot find a problem that is
    // being destroyed. A second close of the handle then ends in ORVANT_BADOBJECT, not a double
    // delete.
    forgetProblem(p);
    delete p; // made by orvant_open, handed to the client as its object
    return 0;
  });
}

extern "C" int orvant_initDiscr(orvantObject* analysis, orvantDiscr* discr)
{
  return guarded([&] {
    Analysis& a = analysisOf(analysis);
    if (discr == nullptr) return ORVANT_NULLHANDLE;
    *discr = orvantDiscr{};
    discr->instanceIndex = a.record.instance;
    // A borrowed pointer into the analysis, valid until its problem is closed.
    discr->moduleInfo = &a.info;
    return 0;
  });
}
