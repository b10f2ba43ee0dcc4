// The messages of the error codes, one per code in ascending order of the codes.
#include "ErrorMapper.h"

#include <cstdint>

#include "rq/base/CharString.h"

namespace RQ
{

namespace
{

// Pairs each listed error code with a fixed English text, loads the pairs into a hash table when
// an ErrorMapper is constructed, and answers lookups from that table. Error::ToCharString keeps a
// static const mapper, so the loading loop runs on the first request and later requests go
// straight to Lookup. CodeHash is the hash function the table is built with, so it must give the
// same result for a code when it is stored and when it is looked up. A code without a row makes
// Lookup return false, and ToCharString then prints the number instead.
struct CodeMessage
{
  // The key of the row. Lookup finds a text by this value alone, so the row's position in the
  // array has no effect on the result.
  Error::Value code;
  // Points to a string literal, which lives as long as the program, so a row owns nothing and
  // nothing has to free it.
  char const* message;
};

// A new error code needs one new row here and no other change in the mapper: the array takes its
// size from its rows and the constructor walks all of them. Without a row the code still prints,
// but only as its number, for example "Error = 7" for a code of value 7. The rows for the base
// codes, such as Math_base, are ordinary entries and can be looked up like the others. The texts
// end without a newline, and the default handlers in ErrorHandlerBase add none, so a caller that
// wants one must append it.
CodeMessage const messages[] = {
  {Error::No_errors, "no errors occurred"},
  {Error::General_unknown, "unknown error"},
  {Error::Insufficient_memory, "unable to allocate memory"},
  {Error::Missing_callback, "callback not defined"},
  {Error::User_canceled, "operation canceled by user"},
  {Error::Stack_overflow, "stack overflow in recursive algorithm"},
  {Error::Not_implemented, "not yet implemented"},
  {Error::Cannot_read_file, "unable to open file for reading"},
  {Error::Cannot_write_file, "unable to open file for writing"},
  {Error::Math_base, "starting value for math error codes"},
  {Error::Math_unknown, "unknown math error"},
  {Error::Insufficient_samples, "insufficient samples for least squares fit"},
  {Error::Illconditioned_samples, "ill-conditioned samples for least squares fit"},
  {Error::No_solution, "no solution found for solvable problem"},
  {Error::Geometry_base, "starting value for Geometry error codes"},
  {Error::Geometry_unknown, "unknown Geometry error"},
  {Error::Unable_to_triangulate, "unable to triangulate 2-D polygon"},
  {Error::Parameter_outofrange, "parameter value out of range"},
  {Error::Coincident_geometry, "geometries are coincident"},
  {Error::Invalid_knots, "knot vector too short or not monotonically non-decreasing"},
  {Error::Not_converging, "cannot resolve small feature accurately"},
  {Error::Too_complex, "geometry too complex for accurate approximation"},
  {Error::Locally_invalid_rules, "procedural Entity cannot be evaluated locally"},
  {Error::Globally_invalid_rules, "procedural Entity cannot be evaluated anywhere"},
  {Error::Unequal_length_knotvectors, "length of knot vectors are different"},
  {Error::Incompatible_geometry, "incompatible geometry for specified function"},
  {Error::Too_few_entities, "too few Entities for specified function"},
  {Error::Overlapping_curves, "Curves overlap and cannot be geometrically distinguished"},
  {Error::Overlapping_surfaces, "Surfaces overlap and cannot be geometrically distinguished"},
  {Error::Singular_curve, "Curve has singularity"},
  {Error::Singular_surface, "Surface has singularity in one parameter"},
  {Error::Nonlocalsing_surface, "Surface has non-localized singularity in one param"},
  {Error::Bisingular_surface, "Surface has singularity in both parameters"},
  {Error::Nonregular_surface, "Surface has partial derivatives that are not linearly independent"},
  {Error::Unextendable_curve, "extension of Curve invalid due to self-intersection or singularity"},
  {Error::Unextendable_surface, "extension of Surface invalid due to self-intersection or singularity"},
  {Error::Self_intersecting_curve, "Curve self-intersects"},
  {Error::Self_intersecting_surface, "Surface self-intersects"},
  {Error::Curve_not_c1, "Curve has C1 discontinuities"},
  {Error::Surface_not_c1, "Surface has C1 discontinuities"},
  {Error::Pspace_bspline_not_2d, "parameter space BSplineCurve not 2-D"},
  {Error::Interval_too_small, "parametric interval too small"},
  {Error::Maximum_knot_multiplicity, "knot already has maximum multiplicity"},
  {Error::Inconsistent_intersection, "inconsistent intersection computation"},
  {Error::Wrong_orientation, "wrong geometry orientation"},
  {Error::Inaccurate_intersection, "IntersectionCurve is potentially inaccurate"},
  {Error::Incomplete_intersection, "IntersectionCurve is likely incomplete"},
  {Error::Not_singlevalued, "projection is not single-valued locally"},
  {Error::Surfacecurve_not_onsurf, "SurfaceCurve does not lie on the specified Surface"},
  {Error::Attribute_exists, "single instance allowed for this Attribute class"},
  {Error::Weakly_bound, "BindingAttribute still attached to Entity"},
  {Error::Strongly_bound, "ParentReference still references this Entity"},
  {Error::Database_attached, "Entity still attached to a Database"},
  {Error::Database_missing, "Entity not attached to a Database"},
  {Error::Invalid_entity, "Entity not valid for the specified function"},
  {Error::Invalid_specification, "invalid Entity definition"},
  {Error::No_extents, "Entity has no extents (no physical representation)"},
  {Error::Parsing_error, "unspecified error while parsing a file"},
  {Error::Formatting_error, "unspecified error while formatting a file"},
  {Error::Inconsistent_projection, "projection yielded unexpected number of results"},
  {Error::Geometry_not_closed, "Curve or Surface is not closed"},
  {Error::Radius_too_small, "Circle radius is too small"},
  {Error::Invalid_transform, "transformation not valid for this type of Geometry"},
  {Error::Unhandled_event, "Event could not be handled by this child"},
  {Error::Invalid_event, "definition of Event is invalid"},
  {Error::Wrong_schema, "unexpected schema in DataStream"},
  {Error::Invalid_reference, "subclass of EntityReferenceBase has corrupt data"},
  {Error::Invalid_tolerance, "tolerance is invalid for the specified operation, typically <= 0.0"},
  {Error::Tolerance_too_small, "tolerance is too small for the specified operation, typically < Tolerance::GetSamePoint()"},
  {Error::Invalid_weight, "rational weight is not finite and positive"},
  {Error::Inaccurate_length, "length computation potentially inaccurate due to geometry representation"},
  {Error::Invalid_knot_multiplicity, "knot has invalid multiplicity (>deg in interior or >deg+1 at ends)"},
  {Error::Unresolved_entitymap, "UIDMapper mapped an Entity to NULL"},
  {Error::Invalid_entitymap, "UIDMapper tried to map an Entity of the wrong class"},
  {Error::Corrupt_entitymap, "subclass of UIDMapper has corrupt data"},
  {Error::Entity_not_major, "Entity is not major"},
  {Error::Topology_base, "starting value for Topology error codes"},
  {Error::Topology_unknown, "unknown Topology error"},
  {Error::Invalid_topology, "general invalid Topology (serious)"},
  {Error::Loops_cross, "two Loops of the same Face appear to touch or cross"},
  {Error::Meshloop_toofewvertices, "MeshLoop has less than 3 MeshVertices"},
  {Error::Missing_geometry, "Topology is missing support Geometry"},
  {Error::Loop_crosses_seam, "CurvedLoop crosses seam of periodic Surface"},
  {Error::Irreconcilable_orientations, "Face orientations cannot be reconciled"},
  {Error::Loop_not_closed, "Loop is not closed"},
  {Error::Singular_loop, "Loop is singular and is inappropriate for this function"},
  {Error::Invalid_radialorder, "Coedges not in the proper sequence radially around an Edge"},
  {Error::Zero_area_loop, "Loop has approximately zero area"},
  {Error::Invalid_faceplane, "FacePlane is not valid"},
  {Error::Invalid_edgetolerance, "CurvedEdge has invalid tolerance"},
  {Error::Invalid_vertextolerance, "CurvedVertex has invalid tolerance"},
  {Error::Edgetolerance_violation, "violation of CurvedEdge tolerance"},
  {Error::Vertextolerance_violation, "violation of CurvedVertex tolerance"},
  {Error::Invalid_facegeometry, "support Surface of CurvedFace is invalid"},
  {Error::Invalid_edgegeometry, "support Curve of CurvedEdge is invalid"},
  {Error::Invalid_coedgegeometry, "support SurfaceCurve of CurvedCoedge is invalid"},
  {Error::Invalid_surfacevertexgeometry, "SurfaceVertex contains invalid surface parameter"},
  {Error::Compressed_mesh, "cannot process compressed mesh"},
  {Error::Uncompressed_mesh, "cannot process uncompressed mesh"},
  {Error::Nonlinear_mesh, "cannot process non-linear mesh"},
  {Error::Unable_to_classify, "cannot determine accurate classfication"},
  {Error::Overlapping_coedges, "Coedges form a zero-width spike"},
  {Error::Overlapping_edges, "Edges overlap and cannot be geometrically distinguished"},
  {Error::Overlapping_faces, "Faces overlap and cannot be geometrically distinguished"},
  {Error::Incompressible_meshcell, "MeshCell is incompressible because it cannot be converted into a CMeshCell (MILD)"},
  {Error::Incompressible_meshface, "MeshFace is incompressible because it cannot be converted into a CMeshSheetFace (MILD)"},
  {Error::Incompressible_meshedge, "MeshEdge is incompressible because it cannot be converted into a CMeshEdge (MILD)"},
  {Error::Invalid_owningtopology, "Edge or Vertex has invalid owning Topology"},
  {Error::Invalid_nonlineartype, "non-linear type of MeshVertex is invalid"},
  {Error::Invalid_nonlineardegree, "non-linear degree of MeshElement is invalid"},
  {Error::Mesh_base, "starting value for mesh error codes"},
  {Error::Mesh_unknown, "unknown mesh error"},
  {Error::Nonlocal_projection, "point projection not in vicinity of starting MeshVertex"},
  {Error::Meshquality_violation, "mesh quality bound exceeded"},
  {Error::Self_intersecting_mesh, "the deformed Surface mesh would self-intersect"},
  {Error::Degenerate_edge, "MeshEdge is degenerate"},
  {Error::Degenerate_face, "MeshFace is degenerate"},
  {Error::Degenerate_cell, "MeshCell is degenerate"},
  {Error::Inverted_face, "MeshFace is inverted"},
  {Error::Nontriangular_meshface, "MeshFace is not triangular"},
  {Error::Nonquadrilateral_meshface, "MeshFace is not quadrilateral"},
  {Error::Duplicate_meshedge, "MeshEdge is duplicated (multi-graph is present)"},
  {Error::Selfloop_meshedge, "MeshEdge is a self-loop"},
  {Error::Nonparametric_meshcurve, "MeshCurve has no parameterization and cannot be evaluated"},
  {Error::Nonparametric_meshsurface, "MeshSurface has no parameterization and cannot be evaluated"},
  {Error::Missing_meshparent, "Mesh Topology has no mesh parent"},
  {Error::Missing_meshcurve, "MeshString has no MeshCurve associated with it"},
  {Error::Missing_meshsurface, "MeshSheet has no MeshSurface associated with it"},
  {Error::Maxedgesperstring_exceeded, "MeshParameters.maxEdgesPerString exceeded"},
  {Error::Maxfacespersheet_exceeded, "MeshParameters.maxFacesPerSheet exceeded"},
};

// The code itself as the hash: its 32-bit pattern widened without sign extension.
unsigned long CodeHash(Error::Value const& code)
{
  // The inner cast fixes the width at 32 bits before the value is widened. With a 64-bit unsigned
  // long, a code of -1 becomes 4294967295, whereas a direct cast would give 18446744073709551615;
  // a code of 7 stays 7 either way. The hash therefore does not depend on the width of unsigned
  // long, and codes with different 32-bit patterns never share a hash.
  return static_cast<unsigned long>(static_cast<std::uint32_t>(code));
}

} // namespace

// The table receives its hash function in the initializer list because the body already inserts
// into it. The constructor does no locking of its own: it relies on the function-local static in
// Error::ToCharString to run it once. If it throws, for instance when memory runs out, that static
// counts as not built and the next call to ToCharString runs the constructor again.
ErrorMapper::ErrorMapper() : table_(&CodeHash)
{
  // Each text is wrapped in a CharString here, once, so that a lookup can assign a ready string
  // instead of building one from the literal. The loop does not check for a code that is listed
  // twice, so keeping the codes distinct is up to whoever edits the array.
  for (CodeMessage const& entry : messages)
    table_.Insert(entry.code, CharString(entry.message));
}

ErrorMapper::~ErrorMapper() = default;

int ErrorMapper::Size() const
{
  // The count comes from the table and not from the length of the array, so it reports what the
  // constructor's insertions really left there.
  return table_.Size();
}

// Finds the text by hashing the code, without scanning the array. It changes no member, which lets
// the const mapper in Error::ToCharString serve every request after construction. The result tells
// the caller whether message was set, so it has to be tested before message is used.
bool ErrorMapper::Lookup(Error::Value code, CharString& message) const
{
  // Needed only because Lookup_Entry takes it as its second argument. This method never reads it,
  // so it can start without a value.
  unsigned long hash;
  // Lookup_Entry returns the address of an entry pointer, not the entry itself, and the star reads
  // that pointer. The returned address must therefore be valid even for a code that is absent;
  // absence shows only as a null entry pointer, which the next test handles.
  Hash<Error::Value, CharString>::Entry* entry = *table_.Lookup_Entry(code, hash);
  if (!entry)
    return false;
  // Reached only for a code that was found. On a miss the caller's string keeps what it held
  // before, which is why ToCharString can pass an empty message and ignore it when the result is
  // false.
  message = entry->value;
  return true;
}

} // namespace RQ
