// Error: the result of every RQ operation that can fail, a small value type holding one
// code of Error::Value. No_errors (0) is success; every other code is a failure. RQ does
// not throw for an expected failure: it returns the code and, where the operation says
// so, also logs a message.
//
// Codes come in blocks of 1024 by the layer that raises them: general (0), math (1024),
// geometry and entity (2048), topology (3072) and mesh (4096); the value after each
// block's base is its unknown-error code. ToCharString gives the code's fixed English
// message, or "Error = %d" with the code for a code without one (Invalid_bsptree,
// Unrecoverable_meshedge and any value outside the list). The messages are held in one
// process-wide table built on the first request (thread-safe) and shared by the strings
// returned.
#ifndef RQ_BASE_ERROR_H
#define RQ_BASE_ERROR_H

#include <cstdint>

namespace RQ
{

class CharString;

class Error
{
public:
  enum Value : std::int32_t
  {
    // General codes
    No_errors = 0,
    General_base = 0,
    General_unknown = 1,
    Insufficient_memory = 2,
    Missing_callback = 3,
    User_canceled = 4,
    Stack_overflow = 5,
    Not_implemented = 6,
    Cannot_read_file = 7,
    Cannot_write_file = 8,

    // Math codes
    Math_base = 1024,
    Math_unknown = 1025,
    Insufficient_samples = 1026,
    Illconditioned_samples = 1027,
    No_solution = 1028,
    Invalid_bsptree = 1029,

    // Geometry and entity codes
    Geometry_base = 2048,
    Geometry_unknown = 2049,
    Unable_to_triangulate = 2050,
    Parameter_outofrange = 2051,
    Coincident_geometry = 2052,
    Invalid_knots = 2053,
    Not_converging = 2054,
    Too_complex = 2055,
    Locally_invalid_rules = 2056,
    Globally_invalid_rules = 2057,
    Unequal_length_knotvectors = 2058,
    Incompatible_geometry = 2059,
    Too_few_entities = 2060,
    Overlapping_curves = 2061,
    Overlapping_surfaces = 2062,
    Singular_curve = 2063,
    Singular_surface = 2064,
    Nonlocalsing_surface = 2065,
    Bisingular_surface = 2066,
    Nonregular_surface = 2067,
    Unextendable_curve = 2068,
    Unextendable_surface = 2069,
    Self_intersecting_curve = 2070,
    Self_intersecting_surface = 2071,
    Curve_not_c1 = 2072,
    Surface_not_c1 = 2073,
    Pspace_bspline_not_2d = 2074,
    Interval_too_small = 2075,
    Maximum_knot_multiplicity = 2076,
    Inconsistent_intersection = 2077,
    Wrong_orientation = 2078,
    Inaccurate_intersection = 2079,
    Incomplete_intersection = 2080,
    Not_singlevalued = 2081,
    Surfacecurve_not_onsurf = 2082,
    Attribute_exists = 2083,
    Weakly_bound = 2084,
    Strongly_bound = 2085,
    Database_attached = 2086,
    Database_missing = 2087,
    Invalid_entity = 2088,
    Invalid_specification = 2089,
    No_extents = 2090,
    Parsing_error = 2091,
    Formatting_error = 2092,
    Inconsistent_projection = 2093,
    Geometry_not_closed = 2094,
    Radius_too_small = 2095,
    Invalid_transform = 2096,
    Unhandled_event = 2097,
    Invalid_event = 2098,
    Wrong_schema = 2099,
    Invalid_reference = 2100,
    Invalid_tolerance = 2101,
    Tolerance_too_small = 2102,
    Invalid_weight = 2103,
    Inaccurate_length = 2104,
    Invalid_knot_multiplicity = 2105,
    Unresolved_entitymap = 2106,
    Invalid_entitymap = 2107,
    Corrupt_entitymap = 2108,
    Entity_not_major = 2109,

    // Topology codes
    Topology_base = 3072,
    Topology_unknown = 3073,
    Invalid_topology = 3074,
    Loops_cross = 3075,
    Meshloop_toofewvertices = 3076,
    Missing_geometry = 3077,
    Loop_crosses_seam = 3078,
    Irreconcilable_orientations = 3079,
    Loop_not_closed = 3080,
    Singular_loop = 3081,
    Invalid_radialorder = 3082,
    Zero_area_loop = 3083,
    Invalid_faceplane = 3084,
    Invalid_edgetolerance = 3085,
    Invalid_vertextolerance = 3086,
    Edgetolerance_violation = 3087,
    Vertextolerance_violation = 3088,
    Invalid_facegeometry = 3089,
    Invalid_edgegeometry = 3090,
    Invalid_coedgegeometry = 3091,
    Invalid_surfacevertexgeometry = 3092,
    Compressed_mesh = 3093,
    Uncompressed_mesh = 3094,
    Nonlinear_mesh = 3095,
    Unable_to_classify = 3096,
    Overlapping_coedges = 3097,
    Overlapping_edges = 3098,
    Overlapping_faces = 3099,
    Incompressible_meshcell = 3100,
    Incompressible_meshface = 3101,
    Incompressible_meshedge = 3102,
    Invalid_owningtopology = 3103,
    Invalid_nonlineartype = 3104,
    Invalid_nonlineardegree = 3105,

    // Mesh codes
    Mesh_base = 4096,
    Mesh_unknown = 4097,
    Nonlocal_projection = 4098,
    Meshquality_violation = 4099,
    Self_intersecting_mesh = 4100,
    Degenerate_edge = 4101,
    Degenerate_face = 4102,
    Degenerate_cell = 4103,
    Inverted_face = 4104,
    Nontriangular_meshface = 4105,
    Nonquadrilateral_meshface = 4106,
    Duplicate_meshedge = 4107,
    Selfloop_meshedge = 4108,
    Nonparametric_meshcurve = 4109,
    Nonparametric_meshsurface = 4110,
    Missing_meshparent = 4111,
    Missing_meshcurve = 4112,
    Missing_meshsurface = 4113,
    Maxedgesperstring_exceeded = 4114,
    Maxfacespersheet_exceeded = 4115,
    Unrecoverable_meshedge = 4116
  };

  Error() : value_(No_errors) {}
  Error(Value value) : value_(value) {}

  Value ToValue() const { return value_; }
  CharString ToCharString() const;

  friend bool operator==(Error a, Error b) { return a.value_ == b.value_; }
  friend bool operator!=(Error a, Error b) { return a.value_ != b.value_; }

private:
  Value value_;
};

} // namespace RQ

#endif
