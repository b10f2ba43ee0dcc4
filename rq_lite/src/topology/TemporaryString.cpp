// TemporaryString: making, flushing and killing the model's temporary string, and placing
// edges into and out of it by their owning topology.
#include "rq/topology/TemporaryString.h"

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Edge.h"
#include "rq/topology/Model.h"
#include "rq/topology/String.h"
#include "rq/topology/TopologyFactory.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

// Manages the one string a model keeps in mtempstr_p_ for edges placed by their computed owning
// topology. Edge_ComputeAndAssign_OwningTopology compares the present class with the computed one
// and passes a difference on to the assigning method. That method makes the string on demand and
// adds the edge, or takes the edge out and kills the string once it is empty. The string is also
// listed among the model's strings, so making and killing it must keep both places in step.
String* TemporaryString::Model_Inquire_TemporaryString(Model* model, bool create)
{
  if (model->mtempstr_p_.Get() || !create)
    return model->mtempstr_p_.Get();
  TopologyFactory const* const factory = model->Inquire_Factory();
  String* const string = factory ? factory->Construct_String() : nullptr;
  if (!string)
    return nullptr;
  model->mtempstr_p_ = string;
  model->Low_Add_String(string);
  return model->mtempstr_p_.Get();
}

void TemporaryString::Kill_TemporaryString(Model* model, String* string)
{
  // The temporary string is killed only when it is empty: nothing but the string goes.
  model->mtempstr_p_ = nullptr;
  string->Op_Kill(false);
}

void TemporaryString::Model_Flush_TemporaryString(Model* model)
{
  // Asks without creating, so that flushing a model that has no temporary string does not make
  // one.
  String* const string = Model_Inquire_TemporaryString(model, false);
  if (string && !string->stre_p_)
    Kill_TemporaryString(model, string);
}

void TemporaryString::Edge_Low_Assign_TemporaryOwningTopology_ByClassID(Edge* edge, ClassID const& id)
{
  Model* const model = edge->Inquire_Model();
  String* const temporary = model ? Model_Inquire_TemporaryString(model, false) : nullptr;
  if (id == String::Static_ClassID())
  {
    // An edge that already has a string is left in it with a warning, whether that string is
    // temporary or permanent.
    if (String* const current = edge->estr_p_)
    {
      ErrorLogger::LogWarning(CharString::Sprintf(
        "TemporaryString::Edge_Low_Assign_TemporaryOwningTopology_ByClassID:  %s %p already belongs to %s %s %p!\n",
        edge->Inquire_Description(), static_cast<void*>(edge), current == temporary ? "temporary" : "permanent",
        current->Inquire_Description(), static_cast<void*>(current)));
      return;
    }
    if (String* const string = model ? Model_Inquire_TemporaryString(model, true) : nullptr)
      string->Low_Add_Edge(edge);
    return;
  }
  // For a class other than String only membership of the temporary string is undone; an edge in a
  // permanent string stays there. Testing temporary first keeps an edge without a string from
  // matching a null temporary string.
  if (!temporary || edge->estr_p_ != temporary)
    return;
  edge->Low_Remove_From_String();
  // Tested after the removal, so a null stre_p_ means that this edge was the last one.
  if (!temporary->stre_p_)
    Kill_TemporaryString(model, temporary);
}

Error TemporaryString::Edge_ComputeAndAssign_OwningTopology(Edge* edge, bool with_vertices, bool interior)
{
  ClassID const current = TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(
    edge->Inquire_OwningTopology());
  ClassID computed = current;
  TopologyParentInquirer::OLD_Edge_Compute_OwningTopologyClassID(edge, &computed, interior);
  // With equal classes nothing is assigned, which also spares an edge already in a string the
  // warning.
  if (!(computed == current))
    Edge_Low_Assign_TemporaryOwningTopology_ByClassID(edge, computed);
  if (with_vertices)
  {
    if (edge->ev_start_p_)
      TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(edge->ev_start_p_, true, false);
    if (edge->ev_end_p_)
      TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(edge->ev_end_p_, true, false);
  }
  return Error::No_errors;
}

} // namespace RQ
