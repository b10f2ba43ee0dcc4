// The RQ curved topology (rq/curved) is the exact-geometry realisation of the abstract
// topology: models, regions, shells, vertices and, as they come, edges, coedges, loops,
// faces, sheets and strings that bind points, curves, surface curves and surfaces. It uses
// rq/topology, rq/surfaces, rq/bspline, rq/curves, rq/object and rq/base.
//
// CurvedModel: the root of one curved boundary representation. It adds no data to Model;
// its regions, shells, sheets, ... are the curved classes, made through the curved family's
// factory (CurvedTopologyFactory).
//
// Run-time type "CurvedModel" (parent Model), description "Curved Model", curved topology.
//
// Creation: Op_Create constructs an empty model, stores it in the place at once and gives
// it its infinite region (a CurvedRegion, the head of the region ring); the model stays in
// the place whatever that answers. Nothing is attached to a database.
//
// Finishing: Op_Finish is Model::Op_Finish over a list of curved models.
// CurvedModels_Op_Finish finishes every model of a list, walking from the last to the
// first: the finish of each is called with a fresh list of new models; once one finish
// has failed, that model and every model visited after it (nearer the front) is deleted
// with the models its finish split off, unless the finish already deleted it. Deleted
// models leave the list (the last element takes their place); the models split off a
// surviving model are appended at the end and not visited again. The result is the error
// of the failure nearest the front, or 0.
//
// Geometry inquiries: the distinct surfaces of the faces, curves of the edges and surface
// curves of the coedges, each once in the order of first use, found through an EntitySet
// (atomic mark bits; the inquiries of different threads do not disturb each other).
//
// Integrity: the model-level checks of Model, then Check_Integrity (0, null) of every
// region, sheet, string, edge of no string and vertex; all are checked, the last failure
// is answered; a given error list is emptied and left empty.
//
// File record: the entity header "CurvedModel", then the Model record. Read_Native makes
// a model without regions and reads that record; it hands the model out only on success.
//
// From a surface: Create_FromSurface makes a model, a sheet (no shells given) and a face
// on the surface with sense 0 and no loop; the outputs are null first, and the model stays
// in its place when the sheet or face fails. With `withFullLoop` the face gets the loop
// over the surface's whole parameter range (CurvedLoop::Create_FullSurface; when that
// fails the model is deleted, the place cleared and the error answered); a model whose
// edges all join two uses of opposite sense (or that has none) closes on itself and is
// finished: a finish that deletes it clears the place, one that fails is answered, and
// one that deletes it or splits off models answers 2089 (the split-off models, owned by
// nobody, are deleted). The face is handed out (when asked) only on success.
//
// Classify_Coords: a projection tree over the model's sheets; every point classified by
// the ray vote of ProjectionBSPTreePointClassifier::Classify_Coord (In with its region on
// the record's end1, On with the entity hit, Out), an outside point naming nothing given
// the model's infinite (head) region. The arrays are sized to the points; a failure to
// fill or build the tree is answered at once (nothing classified), otherwise the last
// failing point's code (the other points are still classified). Random directions come
// from the process-wide rand().
//
// Model operations: Op_Boolean, Op_Separate_ListedFaces and the imprint-and-trim
// operations hand their work to the operations layer's model imprinters, trimmers and
// Booleaner through CurvedOperationsServices (until a table is installed they log the
// missing report and answer Missing_callback with their outputs emptied).
//
// Ownership and threads: a model owns its topology and ends with Entity::Delete. One
// thread works on a model at a time; the class identifier is built once, thread-safely.
#ifndef RQ_CURVED_CURVEDMODEL_H
#define RQ_CURVED_CURVEDMODEL_H

#include "rq/base/Array.h"
#include "rq/base/SetClassification.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/BooleanOp.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/topology/Model.h"

namespace RQ
{

class Curve;
class CurvedFace;
class Geometry;
class IsectProjPoint;
class NativeFileReader;
class Projection;
class Surface;
class SurfaceCurve;

class CurvedModel : public Model
{
  RQ_DECLARE_CLASSID(CurvedModel)

public:
  // A new empty model with its infinite region, stored in `model` at once (see above).
  static Error Op_Create(CurvedModel** model);
  // A model of one sheet holding one face on `surface`, with its full-surface loop when
  // asked (see above); `face` may be null.
  static Error Create_FromSurface(Surface* surface, bool withFullLoop, CurvedModel** model, CurvedFace** face);
  // Reads one model record (see above); `model` is null unless the read succeeded.
  static Error Read_Native(NativeFileReader const* reader, Entity** model);
  // Sews the models (the model assembler of the operations layer, reached through
  // CurvedOperationsServices with the arguments unchanged).
  static Error Assemble(EntityList<CurvedModel>* models, double tolerance, bool keepSewn, bool second,
                        EntityList<CurvedModel>* results, Array<EntityError>* errors);

  char const* Inquire_Description() const override;
  bool Is_CurvedTopology() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;
  // A copy of this model with its own support (nothing shared), attached to this model's
  // database when it is in one; null, with nothing left behind, when it cannot be made.
  // The operations that must leave their operands alone on failure work on such copies.
  CurvedModel* Copy_InDatabase() const;

  // Model::Op_Finish with the new models as curved models (see above).
  Error Op_Finish(EntityList<CurvedModel>* newModels, bool* deleted);

  // The distinct geometry in use, in order of first use (see above). Each list is emptied
  // first.
  void Inquire_Surfaces(EntityList<Surface>* surfaces) const;
  void Inquire_Curves(EntityList<Curve>* curves) const;
  void Inquire_SurfaceCurves(EntityList<SurfaceCurve>* curves) const;

  // Classifies every point against the model (see above).
  Error Classify_Coords(Array<Vector3D> const& points, Array<IsectProjPoint>& hits,
                        Array<SetClassification>& classes) const override;

  // The model's checks and those of all its topology (see above).
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

  // Replaces the model's geometry by B-spline copies; `classID` must be BSplineSurface's
  // identifier (else 2089 and an error message, nothing changed). Every face surface that
  // is not a B-spline surface and every edge curve that is not a B-spline, parameter-space
  // or isoparameter curve is copied as a B-spline; only this model's topology is re-bound
  // (geometry shared with other models stays theirs). Surface curves other than
  // parameter-space and isoparameter curves are taken off their coedges, as are all
  // surface curves of the faces that get a new surface. A copy that cannot be made is
  // answered at once with nothing changed (the copies are deleted). Otherwise every
  // re-binding is tried and the last failure answered without repairing; on success the
  // touched edges are repaired (CurvedEdgeRepair) and the seam crossings of the touched
  // faces removed, in order of first touch, the first failure answered. Copies that end
  // up unused are deleted before returning. Needs the operations services installed.
  Error Replace_Geometry(ClassID classID);

  // The Boolean of this model with `tool` (CurvedModelBooleaner::Model_Boolean, with this
  // model first and the six arguments in order): on success both models are consumed and
  // the result models and the new geometry are listed; a failure leaves both as they
  // were; `changed` tells whether the models interact.
  Error Op_Boolean(CurvedModel* tool, BooleanOp op, double tolerance, EntityList<CurvedModel>* results,
                   EntityList<Geometry>* newGeometry, bool* changed);
  // Separates the listed faces into models of their own
  // (CurvedModelTrimmer::Model_Separate_ListedFaces): the models of the rest go to `kept`,
  // those of the listed faces to `separated`; with `flag` each listed face on its own.
  Error Op_Separate_ListedFaces(EntityList<CurvedFace> const* faces, bool flag, EntityList<CurvedModel>* kept,
                                EntityList<CurvedModel>* separated);
  // Imprints the tool models on this model and trims it; f1 to f5: trim this model, keep
  // its inside faces, let the tools take part (and imprint them too, returning them in
  // `second`), classify and trim the tool, keep the tool's inside faces. The outputs are
  // emptied and `changed` cleared; no tool model gives 2089. The tools are imprinted on
  // this model (CurvedModelImprinter::Model_Imprint_Models, mutual with f3): an imprint
  // that changes nothing lists this model (and with f3 the tools) unchanged; otherwise
  // `changed` is set and CurvedModelTrimmer::Model_ClassifyAndTrim trims. When f1 asks
  // for the trim but the imprint, though the tools meet this model, made no geometry and
  // left its faces, edges and vertices as they were, no face could be classified: that
  // logs "CurvedModel::ImprintAndTrim:  The tools meet the model but imprint no edge on it
  // (a contact, or a cut too shallow for the tolerance): the model cannot be trimmed!\n"
  // and answers 3074 (Invalid_topology) as a failure below. A failing imprint logs, after
  // its own messages, "CurvedModel::ImprintAndTrim:  The tools could not be imprinted on
  // the model where they meet (%s): the model and the tools are kept as they were!\n", a
  // failing trim "CurvedModel::ImprintAndTrim:  The imprinted model could not be trimmed
  // (%s): ...", with the status's text. The work is done
  // on copies (Copy_InDatabase) of this model and, with f3, of the tools: on success the
  // kept pieces of the copies are listed and this model (and with f3 the tools) deleted;
  // after a failure the copies go and this model (and with f3 the tools) is listed as it
  // was. A copy that cannot be made answers 2 with nothing changed. `newGeometry` ends
  // with the geometry that still exists.
  Error ImprintAndTrimTo_Models(EntityList<CurvedModel> const* tools, bool f1, bool f2, bool f3, bool f4, bool f5,
                                double tolerance, EntityList<CurvedModel>* kept, EntityList<CurvedModel>* second,
                                EntityList<Geometry>* newGeometry, bool* changed);
  // The same with tools given as surfaces or curved models: a tool of any other class logs
  // "CurvedModel::ImprintAndTrim:  Invalid tool Entity (%s)\n" (its description) and
  // answers 2088; a surface is made a temporary model (Create_FromSurface, whose failure
  // is answered); no tool gives 2089. Temporaries are deleted before answering.
  Error ImprintAndTrim(EntityList<Entity> const* tools, bool f1, bool f2, bool f3, bool f4, bool f5,
                       double tolerance, EntityList<CurvedModel>* kept, EntityList<CurvedModel>* second,
                       EntityList<Geometry>* newGeometry, bool* changed);
  // Projects the curves onto this model, imprints them and trims it (the projecting
  // imprinter and trimmer): g1 trims, g2 keeps the negative side of the curves (else the
  // positive, the left seen along the projection). The outputs are emptied and `changed`
  // cleared; an imprint that changes nothing lists this model with `changed` false. The
  // work is done on a copy (Copy_InDatabase): on success the kept pieces of the copy are
  // listed, `changed` is set and this model deleted; after a failure the copy goes and this
  // model is listed as it was, `changed` false. A copy that cannot be made answers 2 with
  // nothing changed. `newGeometry` ends with the geometry that still exists.
  Error ProjectImprintAndTrim(EntityList<Curve> const* curves, Projection const* projection, bool g1, bool g2,
                              double tolerance, EntityList<CurvedModel>* results,
                              EntityList<Geometry>* newGeometry, bool* changed);

protected:
  CurvedModel() = default;
  CurvedModel(CurvedModel const& other) = default;
  ~CurvedModel() override = default;

  Error Write_Native(NativeFileWriter* writer) const override;
  // A new model by the Model copy constructor (links remapped by the copy protocol).
  Entity* Internal_Copy() const override;
};

// Finishes every model of the list in place (see above).
Error CurvedModels_Op_Finish(EntityList<CurvedModel>& models);

} // namespace RQ

#endif
