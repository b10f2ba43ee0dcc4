// Mutants of native files for the fuzz tests of their readers: a file's text cut into
// lines and joined again, its XML records found by class and UID, and the byte-level and
// record-level mutations drawn from a seeded generator; and the findings of an integrity
// check that a sound read of a mutant may give.
#ifndef TEST_RQ_LITE_OBJECT_NATIVEFILEMUTANTS_H
#define TEST_RQ_LITE_OBJECT_NATIVEFILEMUTANTS_H

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace RQTest
{

inline std::vector<std::string> Lines(std::string const& text)
{
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size())
  {
    std::size_t const end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

inline std::string Joined(std::vector<std::string> const& lines)
{
  std::string text;
  for (std::string const& line : lines)
    text += line + "\n";
  return text;
}

// One record of an XML file: its class, its UID text, its header and footer lines.
struct XmlRecord
{
  std::string name;
  std::string uid;
  std::size_t header;
  std::size_t footer;
};

inline std::vector<XmlRecord> XmlRecords(std::vector<std::string> const& lines)
{
  std::vector<XmlRecord> records;
  for (std::size_t i = 0; i < lines.size(); i++)
  {
    std::string const& line = lines[i];
    std::size_t const space = line.find(" UID=\"");
    if (line.size() < 2 || line[0] != '<' || line[1] == '/' || line[1] == '?' || space == std::string::npos)
      continue;
    std::string const name = line.substr(1, space - 1);
    std::string const uid = line.substr(space + 6, line.find('"', space + 6) - space - 6);
    std::size_t footer = i + 1;
    while (footer < lines.size() && lines[footer] != "</" + name + ">")
      footer++;
    records.push_back({name, uid, i, footer});
  }
  return records;
}

// A byte-level mutant: bytes changed, the file cut, a piece copied or dropped.
template <class Random>
std::string Mutate_Bytes(std::string bytes, Random& random)
{
  auto at = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
  switch (std::uniform_int_distribution<int>(0, 3)(random))
  {
  case 0:
    for (int n = std::uniform_int_distribution<int>(1, 4)(random); n > 0; n--)
      bytes[at(bytes.size())] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    break;
  case 1:
    bytes.resize(at(bytes.size()));
    break;
  case 2:
  {
    std::size_t const from = at(bytes.size());
    std::size_t const length = std::min<std::size_t>(bytes.size() - from, at(64) + 1);
    bytes.insert(at(bytes.size()), bytes.substr(from, length));
    break;
  }
  default:
  {
    std::size_t const from = at(bytes.size());
    bytes.erase(from, at(64) + 1);
    break;
  }
  }
  return bytes;
}

// A record-level mutant of an XML file: a record dropped, copied, swapped with another,
// renamed to another class of the file or given another record's UID or a new one; an
// integer field moved by one; or a reference field that names a record of one class set
// to a record of another class.
template <class Random>
std::string Mutate_Records(std::string const& text, Random& random)
{
  std::vector<std::string> lines = Lines(text);
  std::vector<XmlRecord> const records = XmlRecords(lines);
  auto pick = [&]() -> XmlRecord const& {
    return records[std::uniform_int_distribution<std::size_t>(0, records.size() - 1)(random)];
  };
  XmlRecord const& a = pick();
  XmlRecord const& b = pick();
  auto body = [&](XmlRecord const& r) {
    return std::vector<std::string>(lines.begin() + static_cast<long>(r.header),
                                    lines.begin() + static_cast<long>(r.footer) + 1);
  };
  // The integer lines of a record's body, and the record each names as a UID.
  auto integers = [&](XmlRecord const& r) {
    std::vector<std::size_t> found;
    for (std::size_t i = r.header + 1; i < r.footer && i < lines.size(); i++)
      if (!lines[i].empty() && lines[i].find_first_not_of("0123456789") == std::string::npos)
        found.push_back(i);
    return found;
  };
  auto named = [&](std::string const& uid) -> XmlRecord const* {
    for (XmlRecord const& r : records)
      if (r.uid == uid)
        return &r;
    return nullptr;
  };
  std::vector<std::string> out = lines;
  switch (std::uniform_int_distribution<int>(0, 7)(random))
  {
  case 0:
    out.clear();
    for (std::size_t i = 0; i < lines.size(); i++)
      if (i < a.header || i > a.footer)
        out.push_back(lines[i]);
    break;
  case 1:
  {
    std::vector<std::string> const copy = body(a);
    out.insert(out.begin() + static_cast<long>(b.footer) + 1, copy.begin(), copy.end());
    break;
  }
  case 2:
  {
    XmlRecord const& first = a.header < b.header ? a : b;
    XmlRecord const& second = a.header < b.header ? b : a;
    if (first.footer >= second.header)
      return text;
    out.assign(lines.begin(), lines.begin() + static_cast<long>(first.header));
    for (auto const& part : {body(second),
                             std::vector<std::string>(lines.begin() + static_cast<long>(first.footer) + 1,
                                                      lines.begin() + static_cast<long>(second.header)),
                             body(first)})
      out.insert(out.end(), part.begin(), part.end());
    out.insert(out.end(), lines.begin() + static_cast<long>(second.footer) + 1, lines.end());
    break;
  }
  case 3:
    out[a.header] = "<" + b.name + " UID=\"" + a.uid + "\">";
    out[a.footer] = "</" + b.name + ">";
    break;
  case 4:
  {
    // Renumbered: another record's UID, or one no record has.
    std::string const uid = random() % 2 ? b.uid : std::to_string(records.size() + 1 + random() % 4);
    out[a.header] = "<" + a.name + " UID=\"" + uid + "\">";
    break;
  }
  case 5:
  {
    std::vector<std::size_t> const fields = integers(a);
    if (fields.empty())
      return text;
    std::size_t const at = fields[random() % fields.size()];
    long long const value = std::stoll(lines[at].substr(0, 18));
    out[at] = std::to_string(value + (random() % 2 ? 1 : -1));
    break;
  }
  case 6:
  {
    std::vector<std::size_t> const fields = integers(a);
    if (fields.empty())
      return text;
    out[fields[random() % fields.size()]] = random() % 2 ? "0" : a.uid;
    break;
  }
  default:
  {
    // A reference to a record of one class set to a record of another.
    std::vector<std::size_t> references;
    for (std::size_t at : integers(a))
      if (named(lines[at]))
        references.push_back(at);
    if (references.empty())
      return text;
    std::size_t const at = references[random() % references.size()];
    std::string const before = named(lines[at])->name;
    std::vector<XmlRecord const*> others;
    for (XmlRecord const& r : records)
      if (r.name != before)
        others.push_back(&r);
    if (others.empty())
      return text;
    out[at] = others[random() % others.size()]->uid;
    break;
  }
  }
  return Joined(out);
}

// Findings of an integrity check that a file whose values were changed may give after a
// sound read (the reader checks each record and each link's class, and leaves judging the
// model to the check): a coordinate moved away from the edges and faces through it, a
// cached box that no longer holds its curve, a sense, a stored owner or a link changed to
// another entity of the right class.
inline bool Accepted_ByDesign(std::string const& finding)
{
  static char const* const parts[] = {
    "No valid tolerance for ",
    "has invalid BSpline extent box!",
    // A control point of a p-curve moved: the p-curve no longer follows its curve.
    "Computed accuracy out of tol",
    "INTERNAL ERROR:  CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance:  No solution!",
    "Adjacent oriented Sheets do not belong to this Shell!",
    "Number of infinite Regions <> 1!",
    "Curved Vertex owner not correct",
    "CurvedCoedge does not have support SurfaceCurve!!",
    "Loop orientation incorrect!",
    // A stored owner or non-linear type changed, a sign or an infinite mark flipped.
    "owner not correct (computed = ",
    "owner dimension lower than non-linear dimension",
    "Invalid MeshVertex non-linear type",
    "Unexpected number of non-linear MeshEdges adjacent to non-linear MeshVertex",
    "Shell has unexpected sign",
    "First Region is not infinite!",
    "Shells adjacent to Sheet have invalid sign combinations!!",
    "Shell has SIGN_UNKNOWN!",
    "Invalid FacePlane normal at ",
    "is compressed but ",
    // A link changed to another entity of the right class, or emptied where the record
    // may hold none.
    "adj Coedges in Loop do not share Vertices!",
    "CurvedEdge does not have support Curve!!",
    "CurvedFace does not have support Surface!!",
    "supported by SurfaceCurve not shared with an adjacent CurvedCoedge!",
    "SurfaceCurve does not reference same Surface as CurvedFace!!",
    "MeshCoedge does not have a SurfaceVertex",
    "SurfaceVertex is associated with multiple MeshVertices",
    // An edge's string changed to another string, whose edges then form no chain.
    "!= # unsorted Edges (",
    "CMeshSheet::Check_Integrity:  MeshVertex is NULL!",
    "Boundary CMeshCell does not have corresponding CMeshSheetFace!",
    // A cell's type byte changed to one without nodes, which is read as it is written.
    "has different degree (",
    // A p-curve's B-spline given three coordinates, or a knot moved onto another.
    "Parameter space BSplineCurve is not 2-D!",
    "C1 discontinuities in ",
    "computing cache for Parameter Space Curve",
  };
  return std::any_of(std::begin(parts), std::end(parts),
                     [&](char const* part) { return finding.find(part) != std::string::npos; });
}

// The first record of a class, or null.
inline XmlRecord const* First(std::vector<XmlRecord> const& records, std::string const& name)
{
  for (XmlRecord const& record : records)
    if (record.name == name)
      return &record;
  return nullptr;
}

} // namespace RQTest

#endif
