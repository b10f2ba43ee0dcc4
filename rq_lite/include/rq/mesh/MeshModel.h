// MeshModel: a model of mesh topology, the realisation of Model whose regions, strings and
// cells are mesh entities. Run-time type "MeshModel" (parent Model), description "Mesh
// Model", mesh topology, the mesh family's factory.
//
// Field beyond Model's: meshParent_, the entity the model approximates (a curved model or
// another mesh model), held by a mutual reference whose observer sits on the parent. A
// new model has none.
//
// Creation: Op_Create stores a new model in `model` and answers Model::Op_Create, which
// gives it its infinite MeshRegion.
//
// Mesh parent: Attach_MeshParent and Inquire_MeshParent as MeshSheet's (the parent is
// never owned). Detach_MeshParent(selfOnly): unless selfOnly, first detaches the parent of
// every string, every sheet (with its surface vertices) and every region, remembering the
// last non-zero result; then drops its own; the remembered result. Deleting the parent
// runs Detach_MeshParent(false) and broadcasts a ChangeEvent of this model.
//
// Compressed forms (rq/cmesh, reached through MeshCompressedServices): Inquire_Compressed(regions,
// sheetsAndStrings) is true when `regions` and some region has its own flag, or
// `sheetsAndStrings` and some sheet or string is compressed. Compress compresses every
// sheet (going on after failures), and only when none failed every string; Expand
// expands every string then every sheet; both answer the last failure or 0.
// Fill_CMeshSheetToMeshStringCache rebuilds the compressed sheets' lists of adjacent
// strings from the strings' lists: every string joins the list of each CMeshSheet in its
// adjacentCMeshSheets_ (0). The lists are written on the strings' side only.
// Update_PostNativeRead: Model's; when it passed, the checks of the compressed forms read
// (a sheet's or region's form must name it back, its nodes lie in the model; 3074 with
// "MeshModel::Update_PostNativeRead:  CMeshSheet of %s %p %s!\n" or "... CMeshRegion of
// ..."); then that rebuild; the second result when non-zero, else the first.
//
// Classify_Coords: a projection tree over the model's sheets; every point classified by
// the ray vote of ProjectionBSPTreePointClassifier::Classify_Coord, an outside point
// naming nothing given the model's first (infinite) region. Sized arrays; a failure to
// fill or build the tree is answered at once, otherwise the last failing point's code.
// Inquire_Degree is the mesh cell geometry (MeshContainers_Geometry.cpp).
// Check_Integrity (MeshContainers_Check.cpp): `errors` emptied; the abstract model's
// checks (Model's Internal_Check_Integrity), then every region, sheet, string and free
// vertex; the last failure. One call checks the whole model.
//
// File record: the entity header "MeshModel", the Model part, then the UID of the mesh
// parent (0 for none). Read_Native hands the model out only when the whole record was
// read. Map_EntityReferences maps the Model links, then the parent. The support scan
// reports, after Model's, the mesh parent as a major parent. Internal_Copy copies the
// Model part and the parent (an observer of its own).
//
// Ownership: as Model. Deleting a model deletes also the surface vertices of its sheets
// (the coedge kills of a model teardown do not release them; those of a compressed sheet go
// with its compressed form, which the sheet deletes). The destructor drops the
// parent reference, then runs Model's.
//
// Threads: one model is edited on one thread; no lock of its own.
#ifndef RQ_MESH_MESHMODEL_H
#define RQ_MESH_MESHMODEL_H

#include "rq/curved/BooleanOp.h"
#include "rq/object/EntityError.h"
#include "rq/object/ParentReference.h"
#include "rq/topology/Model.h"

namespace RQ
{

class DeleteEvent;
class IntervalVector2D;
class MeshSheet;
class Plane;
class MeshTopologyFactory;
class NativeFileReader;

class MeshModel : public Model
{
  RQ_DECLARE_CLASSID(MeshModel)

public:
  static Error Op_Create(MeshModel** model);
  // Reads one record; `model` is null unless the read succeeded.
  static Error Read_Native(NativeFileReader const* reader, Entity** model);

  char const* Inquire_Description() const override;
  TopologyFactory const* Inquire_Factory() const override;
  Entity* Copy(bool share) const override;
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

  // ---- Mesh parent ----
  Error Attach_MeshParent(Entity const* parent);
  Entity* Inquire_MeshParent() const;
  Error Detach_MeshParent(bool selfOnly);

  // ---- Compressed forms ----
  bool Inquire_Compressed(bool regions, bool sheetsAndStrings) const;
  Error Compress();
  Error Expand();
  Error Fill_CMeshSheetToMeshStringCache();

  Error Classify_Coords(Array<Vector3D> const& points, Array<IsectProjPoint>& records,
                        Array<SetClassification>& classes) const override;

  // ---- Mesh cell geometry (MeshContainers_Geometry.cpp) ----
  int Inquire_Degree() const;

  // ---- Surface-vertex normals (MeshSheet_SurfaceVertices.cpp) ----
  // MeshSheet::Compute_SurfaceVertexNormals for every sheet of the model (every sheet is
  // processed); the last failure, else 0.
  Error Compute_SurfaceVertexNormals();
  // ---- Triangles of the model's sheets (MeshSheet_Triangulate.cpp) ----
  // MeshSheet::Triangulate_Faces / Planarize_Faces on every sheet of the model (every
  // sheet is processed); the last failure, else 0.
  Error Triangulate_Faces();
  Error Planarize_Faces();

  // ---- Finishing and linearisation (MeshModel_Finish.cpp) ----
  // Op_Finish completes the model after it was built or edited: the sheets and strings
  // expanded (MeshModel::Expand), the faces of every sheet oriented relatively
  // (Sheet::Op_OrientRelatively_Faces), boundary strings of every sheet, MeshString::Repair of every string (and of the pieces it splits off),
  // MeshSheet::Repair of every sheet (keepSharpStrings, forceNormals as there), repair of
  // the strings the sheet repair made, every string's adjacent compressed sheets updated,
  // then Model::Op_Finish. `sharpAngle` 0 turns
  // sharp-feature splitting off. `newModels` (required) lists the models split off;
  // `deleted` (may be null) tells whether this model was deleted (then it must not be used
  // again). The first failure is answered. With a compressed region, first every sheet is
  // compressed, every compressed region's uncovered cell faces get a new sheet
  // (CMeshRegion::Create_BoundingFaces, through the mesh table) and the sheets and strings
  // are expanded; after the repairs, sheets without faces are killed, every region is
  // separated and nested regions merged, and with the sheets and strings compressed every
  // compressed region is separated into its connected cells (CMeshRegion::Op_Separate),
  // then everything is expanded again.
  Error Op_Finish(double sharpAngle, bool keepSharpStrings, bool forceNormals, EntityList<MeshModel>* newModels,
                  bool* deleted);
  // Linearize: a linear model answers 0 at once. Otherwise, when no sheet or string is
  // compressed, the model is compressed; then every region, every sheet and every string
  // is linearised (MeshRegion, MeshSheet, MeshString::Linearize, the first failure
  // answered at once, the model left compressed); the model is expanded again when it was
  // compressed here. A degree still 2 or more logs "INTERNAL ERROR:  MeshModel::Linearize:
  // MeshModel still non-linear!\n" and answers 3074.
  Error Linearize(bool subdivide);

  // ---- Imprinting, trimming, Booleans and plane cuts (MeshModel_Operations*.cpp) ----
  // Common rules: output lists are emptied and `changed` set false first; results are new
  // or surviving models, completed by Op_Finish and owned by the caller; models that an
  // operation consumes are deleted (this model included: after a call it may be gone,
  // which the output lists and `changed` tell). Errors of the operations called are passed
  // on; after a failed imprint or trim the inputs that still exist are listed and finished.
  //
  // ImprintAndTrim: imprints the tools on this model (exactly one tool is handled) and
  // trims both by MeshModelTrimmer::Model_ClassifyAndTrim with the five flags. An empty
  // tool list answers Invalid_specification (2089); a failed imprint Invalid_topology
  // (3074). Models apart: this model is deleted when keepTargetInside, else listed in
  // targetPieces; with imprintTool the tools are deleted when keepToolInside, else listed
  // in toolPieces.
  Error ImprintAndTrim(EntityList<MeshModel> const* tools, bool trimTarget, bool keepTargetInside, bool imprintTool,
                       bool trimTool, bool keepToolInside, double tolerance, EntityList<MeshModel>* targetPieces,
                       EntityList<MeshModel>* toolPieces, bool* changed);
  // Op_Boolean: this model combined with `tool` (consumed) by `op`; the assembled result in
  // `results`. Any other op answers Invalid_specification (2089) and changes nothing.
  // Models apart: Union lists both, Intersection deletes both, Subtraction lists this model
  // and deletes the tool. The work is done on copies (in this model's database): on
  // success both operands are deleted and the results are new models; a failed imprint
  // (3074), trim or assembly deletes the copies and lists both operands in `results` as
  // they came, with `changed` false, and logs last what failed, in a message beginning
  // "MeshModel::Op_Boolean:  ": the imprint, the inside/outside classification, the
  // assembly, a result failing its integrity check (3074), or a subtraction whose tool
  // has a part inside the model that no imprinted edge joins to it ("A part of the tool
  // lies inside the model, joined to its boundary along no edge: a subtraction that leaves
  // a cavity is not supported!\n", 3074).
  Error Op_Boolean(MeshModel* tool, BooleanOp op, double tolerance, EntityList<MeshModel>* results, bool* changed);
  // A model of one sheet holding one four-vertex face on the plane, its corners at
  // (u.min, v.min), (u.max, v.min), (u.max, v.max), (u.min, v.max) of `box`, all four
  // vertices independent boundary vertices. A completion that deletes or splits the model
  // answers Invalid_topology (3074) and a null output; other errors leave the output on the
  // partly built model.
  static Error Create_FromPlane(Plane const* plane, IntervalVector2D const& box, MeshModel** model);
  // The part of the plane inside this model, as new models in `results`; this model stays
  // as it is. A plane that misses the model's box gives no result.
  Error Op_Slice(Plane const* plane, double tolerance, EntityList<MeshModel>* results) const;
  // The part of this model on the negative side of the plane (n.x < d), in `results`.
  // A plane that misses the box keeps the model when its box centre is not on the positive
  // side and deletes it otherwise.
  Error Op_Split(Plane const* plane, double tolerance, EntityList<MeshModel>* results, bool* changed);
  // Cuts the listed sheets (of this model) off into models of their own: `separated` lists
  // the models of listed sheets, `rest` the others. With `separately` every listed sheet
  // is unglued alone and every further shell of a region goes off alone.
  Error Op_Separate_ListedSheets(EntityList<MeshSheet> const* sheets, bool separately, EntityList<MeshModel>* rest,
                                 EntityList<MeshModel>* separated);

protected:
  MeshModel();
  MeshModel(MeshModel const& other);
  ~MeshModel() override;

  Error Internal_Delete() override;
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Update_PostNativeRead() override;
  // After a failed read: the model awaits its rebuild again, and the mesh parent (another
  // entity read, which the reference would keep from deletion but never delete) is dropped.
  void Release_ReadLinks() override;
  Error Write_Native(NativeFileWriter* writer) const override;
  Error Handle_DeleteEvent(DeleteEvent const* event) override;

private:
  ParentReference<Entity> meshParent_;
  // True from Read_Native until the post-read rebuild succeeds: the rings are the file's
  // until then, and deleting the model walks none of them.
  bool readPending_ = false;

  friend class MeshTopologyFactory;
};

} // namespace RQ

#endif
