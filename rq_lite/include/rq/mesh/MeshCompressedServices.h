// MeshCompressedServices: what the mesh topology asks of the compressed meshes.
//
// The compressed forms (rq/cmesh) sit above this folder and link it. Where a mesh entity
// must reach a compressed form (today: the edge element of a chain of mesh edges, through
// which a piece of a higher-order edge is evaluated and measured, and the face element of
// a mesh face, through which its Jacobian range is taken) it goes through this
// table of plain function pointers, which the compressed-mesh layer fills and installs
// from a unit of its own while the program starts (rq/cmesh/CMeshServices.h). The mesh
// holds compressed forms only through forward-declared pointers. New entries go at the
// end of the table.
//
// Edge entries: each builds the edge element of the chain through the mesh edge
// (CMeshEdge) and answers through it; *element tells whether the chain forms one (false
// after the chain walk's own messages); the other outputs are written only when it does.
//
// Contract: until a table is installed, or for an entry left null, the Call_ functions log
// "<operation>:  Mesh compressed services are not installed!\n" as an error and return 3
// (Missing_callback) with *element false. Install keeps the pointer, not a copy: the table
// must outlive every call (a static object of the compressed-mesh layer). Threads: Install
// stores and Inquire loads the pointer atomically; the table is only read.
#ifndef RQ_MESH_MESHCOMPRESSEDSERVICES_H
#define RQ_MESH_MESHCOMPRESSEDSERVICES_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/GeneralFrame.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class CMeshRegion;
class CMeshSheet;
class CMeshSheetFace;
class CMeshString;
class Entity;
class EntityError;
class MeshEdge;
class MeshFace;
class MeshRegion;
class MeshSheet;
class MeshString;
class String;
class SurfaceVertex;
class UIDMapper;
class Vertex;
class MeshFaceTriangle;

struct MeshCompressedServices
{
  // CMeshEdge::Evaluate and CMeshEdge::Evaluate_Tangent of the chain's element at t.
  Error (*MeshEdge_Evaluate)(MeshEdge const* edge, double t, Vector3D* point, bool* element) = nullptr;
  Error (*MeshEdge_Evaluate_Tangent)(MeshEdge const* edge, double t, Vector3D* tangent, bool* element) = nullptr;
  // CMeshEdge::Compute_Length (the polyline through the whole chain) and
  // CMeshEdge::Compute_Centroid (the mean of its nodes).
  Error (*MeshEdge_Compute_Length)(MeshEdge const* edge, double* length, bool* element) = nullptr;
  Error (*MeshEdge_Compute_Centroid)(MeshEdge const* edge, Vector3D* centroid, bool* element) = nullptr;
  // The degree of the chain's element type (1, 2 or 3).
  Error (*MeshEdge_Inquire_Degree)(MeshEdge const* edge, int* degree, bool* element) = nullptr;
  // Face entry: CMeshSheetFace::Evaluate_VertexJacobianRange (quality, at the basis nodes,
  // normal) of the face element built from the mesh face; *element tells whether the face
  // is one (*range is written only then).
  Error (*MeshFace_Evaluate_VertexJacobianRange)(MeshFace const* face, double (*quality)(GeneralFrame const& frame),
                                                 Vector3D const* normal, Interval* range, bool* element) = nullptr;
  // Face-element evaluation: CMeshSheetFace::Evaluate, Evaluate_Normal, Evaluate_Partials
  // (both partials), Interpolate_Normals and Interpolate_SurfaceParameters at the
  // element-local uv of the face element built from the mesh face; *element tells whether
  // the face is one (the outputs are written only then).
  Error (*MeshFace_Evaluate)(MeshFace const* face, Vector2D const& uv, Vector3D* point, bool* element) = nullptr;
  Error (*MeshFace_Evaluate_Normal)(MeshFace const* face, Vector2D const& uv, Vector3D* normal,
                                    bool* element) = nullptr;
  Error (*MeshFace_Evaluate_Partials)(MeshFace const* face, Vector2D const& uv, Vector3D* partials,
                                      bool* element) = nullptr;
  Error (*MeshFace_Interpolate_Normals)(MeshFace const* face, Vector2D const& uv, Vector3D* normal,
                                        bool* element) = nullptr;
  Error (*MeshFace_Interpolate_SurfaceParameters)(MeshFace const* face, Vector2D const& uv, Vector2D* parameter,
                                                  bool* element) = nullptr;
  // The sub-triangles of a face element with interior vertices, from the element type's
  // triangle table, appended to *triangles (each corner the face's first-loop coedge that
  // starts at the corner's node). *element is false when the face forms no element or its
  // type has no table (the caller triangulates it as a polygon then). A sub-triangle with
  // a corner at an interior node (no coedge starts there) is refused: Nonlinear_mesh after
  // the triangulator's message, nothing appended.
  Error (*MeshFace_Inquire_SubTriangles)(MeshFace const* face, Array<MeshFaceTriangle>* triangles,
                                         bool* element) = nullptr;

  // Makes `services` the table in use (null uninstalls).
  static void Install(MeshCompressedServices const* services);
  // The table in use, or null.
  static MeshCompressedServices const* Inquire();
  // Logs the error "<operation>:  Mesh compressed services are not installed!\n" and
  // returns Missing_callback.
  static Error Report_Missing(char const* operation);

  // The entries called through the table in use, or the missing report (see above).
  static Error Call_MeshEdge_Evaluate(MeshEdge const* edge, double t, Vector3D* point, bool* element);
  static Error Call_MeshEdge_Evaluate_Tangent(MeshEdge const* edge, double t, Vector3D* tangent, bool* element);
  static Error Call_MeshEdge_Compute_Length(MeshEdge const* edge, double* length, bool* element);
  static Error Call_MeshEdge_Compute_Centroid(MeshEdge const* edge, Vector3D* centroid, bool* element);
  static Error Call_MeshEdge_Inquire_Degree(MeshEdge const* edge, int* degree, bool* element);
  static Error Call_MeshFace_Evaluate_VertexJacobianRange(MeshFace const* face,
                                                         double (*quality)(GeneralFrame const& frame),
                                                         Vector3D const* normal, Interval* range, bool* element);

  // ---- The compressed string (CMeshString) that a mesh string caches ----
  // Each entry answers through the compressed string given (never null). The calls leave
  // their outputs untouched when the table or the entry is missing.
  // CMeshString::Inquire_Vertices (sorted false) or Inquire_SortedVertices (true), the
  // list or the count as there; 0.
  Error (*CMeshString_Inquire_Vertices)(CMeshString const* string, bool sorted, EntityList<Vertex>* vertices,
                                        int* count) = nullptr;
  // CMeshString::Inquire_EndVertices into ends[0] and ends[1]; 0.
  Error (*CMeshString_Inquire_EndVertices)(CMeshString const* string, Vertex** ends) = nullptr;
  // CMeshString::Inquire_Degree, Compute_Length; 0.
  Error (*CMeshString_Inquire_Degree)(CMeshString const* string, int* degree) = nullptr;
  Error (*CMeshString_Compute_Length)(CMeshString const* string, double* length) = nullptr;
  // CMeshString::Compute_ExtentBox and its code (2090 for a string without vertices).
  Error (*CMeshString_Compute_ExtentBox)(CMeshString const* string, IntervalVector3D* box) = nullptr;
  // CMeshString::Check_Integrity with the level and the array, and its code.
  Error (*CMeshString_Check_Integrity)(CMeshString const* string, int level, Array<EntityError>* errors) = nullptr;
  // The compressed string as an entity (for support scans and file UIDs); 0.
  Error (*CMeshString_Inquire_Entity)(CMeshString const* string, Entity const** entity) = nullptr;
  // The mesh string the form names (null for none).
  Error (*CMeshString_Inquire_MeshString)(CMeshString const* string, MeshString** meshString) = nullptr;
  // Entity::Delete of the compressed string and its code.
  Error (*CMeshString_Delete)(CMeshString* string) = nullptr;
  // UIDMapper::Map_Entity of a slot that holds a compressed string (or, after reading,
  // its UID): a mapped entity of another class or an unmapped value is logged, flagged and
  // leaves null, by the mapper's rules; 0.
  Error (*CMeshString_Map)(UIDMapper const* mapper, CMeshString** slot) = nullptr;
  // CMeshString::Expand (the straight mesh edges along the records) and its code.
  Error (*CMeshString_Expand)(CMeshString const* string) = nullptr;

  static Error Call_CMeshString_Inquire_Vertices(CMeshString const* string, bool sorted, EntityList<Vertex>* vertices,
                                                 int* count);
  static Error Call_CMeshString_Inquire_EndVertices(CMeshString const* string, Vertex** ends);
  static Error Call_CMeshString_Inquire_Degree(CMeshString const* string, int* degree);
  static Error Call_CMeshString_Compute_Length(CMeshString const* string, double* length);
  static Error Call_CMeshString_Compute_ExtentBox(CMeshString const* string, IntervalVector3D* box);
  static Error Call_CMeshString_Check_Integrity(CMeshString const* string, int level, Array<EntityError>* errors);
  static Error Call_CMeshString_Inquire_Entity(CMeshString const* string, Entity const** entity);
  static Error Call_CMeshString_Inquire_MeshString(CMeshString const* string, MeshString** meshString);
  static Error Call_CMeshString_Delete(CMeshString* string);
  static Error Call_CMeshString_Map(UIDMapper const* mapper, CMeshString** slot);
  static Error Call_CMeshString_Expand(CMeshString const* string);
  static Error Call_MeshFace_Evaluate(MeshFace const* face, Vector2D const& uv, Vector3D* point, bool* element);
  static Error Call_MeshFace_Evaluate_Normal(MeshFace const* face, Vector2D const& uv, Vector3D* normal,
                                             bool* element);
  static Error Call_MeshFace_Evaluate_Partials(MeshFace const* face, Vector2D const& uv, Vector3D* partials,
                                               bool* element);
  static Error Call_MeshFace_Interpolate_Normals(MeshFace const* face, Vector2D const& uv, Vector3D* normal,
                                                 bool* element);
  static Error Call_MeshFace_Interpolate_SurfaceParameters(MeshFace const* face, Vector2D const& uv,
                                                           Vector2D* parameter, bool* element);
  static Error Call_MeshFace_Inquire_SubTriangles(MeshFace const* face, Array<MeshFaceTriangle>* triangles,
                                                  bool* element);

  // ---- Compressing and lowering a mesh string (CMeshString) ----
  // CMeshString::Create_FromMeshString (the new form in *string, *incompressible as there)
  // and its code.
  Error (*CMeshString_Create_FromMeshString)(MeshString const* meshString, CMeshString** string,
                                             bool* incompressible) = nullptr;
  // CMeshString::MeshString_Flush_PostCompression and its code.
  Error (*CMeshString_Flush_PostCompression)(MeshString* meshString) = nullptr;
  // CMeshString::Linearize and its code.
  Error (*CMeshString_Linearize)(CMeshString* string, bool subdivide) = nullptr;

  static Error Call_CMeshString_Create_FromMeshString(MeshString const* meshString, CMeshString** string,
                                                      bool* incompressible);
  static Error Call_CMeshString_Flush_PostCompression(MeshString* meshString);
  static Error Call_CMeshString_Linearize(CMeshString* string, bool subdivide);

  // ---- The compressed sheet (CMeshSheet) that a mesh sheet caches ----
  // Each entry answers through the compressed sheet given (never null) and returns the
  // operation's code (0 for the queries); the calls leave their outputs untouched when the
  // table or the entry is missing.
  // CMeshSheet::Create_FromMeshSheet (the new form in *sheet, *incompressible as there).
  Error (*CMeshSheet_Create_FromMeshSheet)(MeshSheet const* meshSheet, CMeshSheet** sheet,
                                           bool* incompressible) = nullptr;
  // CMeshSheet::MeshSheet_Flush_PostCompression.
  Error (*CMeshSheet_Flush_PostCompression)(MeshSheet* meshSheet) = nullptr;
  // CMeshSheet::Expand (the mesh faces again, in the mesh sheet).
  Error (*CMeshSheet_Expand)(CMeshSheet const* sheet) = nullptr;
  // CMeshSheet::Linearize.
  Error (*CMeshSheet_Linearize)(CMeshSheet* sheet, bool subdivide) = nullptr;
  // CMeshSheet::Update_AdjacentMeshStrings and Flush_AdjacentMeshStrings; 0.
  Error (*CMeshSheet_Update_AdjacentMeshStrings)(CMeshSheet* sheet) = nullptr;
  Error (*CMeshSheet_Flush_AdjacentMeshStrings)(CMeshSheet* sheet) = nullptr;
  // Appends the string to the sheet's list of adjacent mesh strings (the cache that the
  // mesh model rebuilds after reading); 0.
  Error (*CMeshSheet_Append_AdjacentMeshString)(CMeshSheet* sheet, MeshString* string) = nullptr;
  // The mesh sheet that the compressed sheet belongs to, or null; 0.
  Error (*CMeshSheet_Inquire_MeshSheet)(CMeshSheet const* sheet, MeshSheet** meshSheet) = nullptr;
  // CMeshSheet::Inquire_Vertices (list or count as there), Inquire_OwnedVertices,
  // Inquire_SurfaceVertices and Inquire_Strings (its adjacent mesh strings, list or count).
  Error (*CMeshSheet_Inquire_Vertices)(CMeshSheet const* sheet, EntityList<Vertex>* vertices, int* count) = nullptr;
  Error (*CMeshSheet_Inquire_OwnedVertices)(CMeshSheet const* sheet, EntityList<Vertex>* vertices) = nullptr;
  Error (*CMeshSheet_Inquire_SurfaceVertices)(CMeshSheet const* sheet,
                                              EntityList<SurfaceVertex>* surfaceVertices) = nullptr;
  Error (*CMeshSheet_Inquire_Strings)(CMeshSheet const* sheet, EntityList<String>* strings, int* count) = nullptr;
  // CMeshSheet::Inquire_Degree and Compute_Area; 0.
  Error (*CMeshSheet_Inquire_Degree)(CMeshSheet const* sheet, int* degree) = nullptr;
  Error (*CMeshSheet_Compute_Area)(CMeshSheet const* sheet, double* area) = nullptr;
  // CMeshSheet::Compute_ExtentBox and its code (2090 for a sheet without vertices).
  Error (*CMeshSheet_Compute_ExtentBox)(CMeshSheet const* sheet, IntervalVector3D* box) = nullptr;
  // CMeshSheet::Check_Integrity with the level and the array.
  Error (*CMeshSheet_Check_Integrity)(CMeshSheet const* sheet, int level, Array<EntityError>* errors) = nullptr;
  // The compressed sheet as an entity (support scans, file UIDs); 0.
  Error (*CMeshSheet_Inquire_Entity)(CMeshSheet const* sheet, Entity const** entity) = nullptr;
  // Entity::Delete of the compressed sheet.
  Error (*CMeshSheet_Delete)(CMeshSheet* sheet) = nullptr;
  // UIDMapper::Map_Entity of a slot that holds a compressed sheet (or, after reading, its
  // UID), by the mapper's rules; 0.
  Error (*CMeshSheet_Map)(UIDMapper const* mapper, CMeshSheet** slot) = nullptr;

  static Error Call_CMeshSheet_Create_FromMeshSheet(MeshSheet const* meshSheet, CMeshSheet** sheet,
                                                    bool* incompressible);
  static Error Call_CMeshSheet_Flush_PostCompression(MeshSheet* meshSheet);
  static Error Call_CMeshSheet_Expand(CMeshSheet const* sheet);
  static Error Call_CMeshSheet_Linearize(CMeshSheet* sheet, bool subdivide);
  static Error Call_CMeshSheet_Update_AdjacentMeshStrings(CMeshSheet* sheet);
  static Error Call_CMeshSheet_Flush_AdjacentMeshStrings(CMeshSheet* sheet);
  static Error Call_CMeshSheet_Append_AdjacentMeshString(CMeshSheet* sheet, MeshString* string);
  static Error Call_CMeshSheet_Inquire_MeshSheet(CMeshSheet const* sheet, MeshSheet** meshSheet);
  static Error Call_CMeshSheet_Inquire_Vertices(CMeshSheet const* sheet, EntityList<Vertex>* vertices, int* count);
  static Error Call_CMeshSheet_Inquire_OwnedVertices(CMeshSheet const* sheet, EntityList<Vertex>* vertices);
  static Error Call_CMeshSheet_Inquire_SurfaceVertices(CMeshSheet const* sheet,
                                                       EntityList<SurfaceVertex>* surfaceVertices);
  static Error Call_CMeshSheet_Inquire_Strings(CMeshSheet const* sheet, EntityList<String>* strings, int* count);
  static Error Call_CMeshSheet_Inquire_Degree(CMeshSheet const* sheet, int* degree);
  static Error Call_CMeshSheet_Compute_Area(CMeshSheet const* sheet, double* area);
  static Error Call_CMeshSheet_Compute_ExtentBox(CMeshSheet const* sheet, IntervalVector3D* box);
  static Error Call_CMeshSheet_Check_Integrity(CMeshSheet const* sheet, int level, Array<EntityError>* errors);
  static Error Call_CMeshSheet_Inquire_Entity(CMeshSheet const* sheet, Entity const** entity);
  static Error Call_CMeshSheet_Delete(CMeshSheet* sheet);
  static Error Call_CMeshSheet_Map(UIDMapper const* mapper, CMeshSheet** slot);

  // ---- Mass properties of a compressed sheet: its elements and their flat pieces ----
  // The compressed sheet's element records (CMeshSheetFace) in face order: *faces is
  // emptied and receives their addresses, valid until the sheet's faces change; 0.
  Error (*CMeshSheet_Inquire_CMeshSheetFaces)(CMeshSheet const* sheet, Array<CMeshSheetFace const*>* faces) = nullptr;
  // The node points of one element, both lists emptied first: *triangles receives three
  // points per row of the element type's triangle table (in table order, each row's nodes
  // in its order), *lines two per segment of the type's line table (start node, end node).
  // A type without tables leaves both empty; 0.
  Error (*CMeshSheetFace_Inquire_FlatPieces)(CMeshSheetFace const* face, Array<Vector3D>* triangles,
                                             Array<Vector3D>* lines) = nullptr;
  // The area of a mesh face of an uncompressed sheet by the element it forms (recognised
  // as compression recognises it): CMeshSheetFace::Compute_Area over its nodes, so that
  // both forms of a sheet measure alike. 3074 (Invalid_entity), the area untouched, when
  // the face forms no element or a node has no surface vertex.
  Error (*MeshFace_Compute_ElementArea)(MeshFace const* face, double* area) = nullptr;

  static Error Call_CMeshSheet_Inquire_CMeshSheetFaces(CMeshSheet const* sheet, Array<CMeshSheetFace const*>* faces);
  static Error Call_CMeshSheetFace_Inquire_FlatPieces(CMeshSheetFace const* face, Array<Vector3D>* triangles,
                                                      Array<Vector3D>* lines);
  static Error Call_MeshFace_Compute_ElementArea(MeshFace const* face, double* area);

  // ---- The compressed region (CMeshRegion) that a mesh region caches ----
  // Each entry answers through the compressed region given (never null) and returns the
  // operation's code (0 for the queries); the calls leave their outputs untouched when the
  // table or the entry is missing.
  // CMeshRegion::Inquire_Vertices (list or count as there).
  Error (*CMeshRegion_Inquire_Vertices)(CMeshRegion const* region, EntityList<Vertex>* vertices,
                                        int* count) = nullptr;
  // CMeshRegion::Inquire_Degree; 0.
  Error (*CMeshRegion_Inquire_Degree)(CMeshRegion const* region, int* degree) = nullptr;
  // CMeshRegion::Linearize.
  Error (*CMeshRegion_Linearize)(CMeshRegion* region, bool subdivide) = nullptr;
  // CMeshRegion::Check_Integrity with the level and the array.
  Error (*CMeshRegion_Check_Integrity)(CMeshRegion const* region, int level, Array<EntityError>* errors) = nullptr;
  // The compressed region as an entity (support scans, file UIDs); 0.
  Error (*CMeshRegion_Inquire_Entity)(CMeshRegion const* region, Entity const** entity) = nullptr;
  // The mesh region the form names (null for none).
  Error (*CMeshRegion_Inquire_MeshRegion)(CMeshRegion const* region, MeshRegion** meshRegion) = nullptr;
  // Entity::Delete of the compressed region.
  Error (*CMeshRegion_Delete)(CMeshRegion* region) = nullptr;
  // UIDMapper::Map_Entity of a slot that holds a compressed region (or, after reading, its
  // UID), by the mapper's rules; 0.
  Error (*CMeshRegion_Map)(UIDMapper const* mapper, CMeshRegion** slot) = nullptr;

  static Error Call_CMeshRegion_Inquire_Vertices(CMeshRegion const* region, EntityList<Vertex>* vertices, int* count);
  static Error Call_CMeshRegion_Inquire_Degree(CMeshRegion const* region, int* degree);
  static Error Call_CMeshRegion_Linearize(CMeshRegion* region, bool subdivide);
  static Error Call_CMeshRegion_Check_Integrity(CMeshRegion const* region, int level, Array<EntityError>* errors);
  static Error Call_CMeshRegion_Inquire_Entity(CMeshRegion const* region, Entity const** entity);
  static Error Call_CMeshRegion_Inquire_MeshRegion(CMeshRegion const* region, MeshRegion** meshRegion);
  static Error Call_CMeshRegion_Delete(CMeshRegion* region);
  static Error Call_CMeshRegion_Map(UIDMapper const* mapper, CMeshRegion** slot);

  // ---- Finishing a model with compressed regions (MeshModel::Op_Finish) ----
  // CMeshRegion::Create_BoundingFaces: one new mesh sheet covering the faces no sheet
  // covers.
  Error (*CMeshRegion_Create_BoundingFaces)(CMeshRegion const* region) = nullptr;
  // CMeshRegion::Op_Separate: each connected part of the cells into a mesh region of its
  // own. The compressed region may be deleted by the call (its cells all moved away).
  Error (*CMeshRegion_Op_Separate)(CMeshRegion* region) = nullptr;
  // CMeshRegion::Inquire_NumCMeshCells (the NoType slots counted too); 0.
  Error (*CMeshRegion_Inquire_NumCMeshCells)(CMeshRegion const* region, int* cells) = nullptr;

  static Error Call_CMeshRegion_Create_BoundingFaces(CMeshRegion const* region);
  static Error Call_CMeshRegion_Op_Separate(CMeshRegion* region);
  static Error Call_CMeshRegion_Inquire_NumCMeshCells(CMeshRegion const* region, int* cells);
};

} // namespace RQ

#endif
