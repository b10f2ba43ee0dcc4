// Kelvane model files: the layer's own ".kvm" format (body types, attributes and the
// exact binary B-rep) and STEP, IGES and BREP import and export.
//
// ".kvm" layout: a text part, then the binary B-rep of a compound of the bodies.
//   KVMODEL 1
//   bodies <n>
//   <body type>                          (n lines, in model order)
//   attributes <m>
//   <body> <class> <index> <type> <len> <name length> <name>
//   <values>                             (m record pairs)
//   brep <bytes>
//   <bytes of the binary B-rep>
// <body> is 0 for the model itself, else the 1-based body position; <class> is 26
// (model), 25 (the body), 20 to 24 (an entity, <index> its 1-based body index), 11 or 12
// (the curve of edge <index>, the surface of face <index>).  Integers are written in
// decimal, reals with 17 significant digits, strings as their <len> bytes.
#include "kvInternal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <XSControl_Reader.hxx>

using namespace kvl;

namespace
{

const char magicLine[] = "KVMODEL";

std::string extensionOf(const std::string& name)
{
  std::string ext = std::filesystem::path(name).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

struct Target
{
  int body;
  int oclass;
  int index;
  const Object* obj;
};

void writeAttributes(std::ostream& os, const Target& t)
{
  for (const Attribute& a : t.obj->attrs)
  {
    if (a.type == KV_ATTRPTR) continue;
    os << t.body << ' ' << t.oclass << ' ' << t.index << ' ' << a.type << ' ' << a.len << ' '
       << a.name.size() << ' ' << a.name << '\n';
    if (a.type == KV_ATTRINT)
      for (int i = 0; i < a.len; i++) os << (i ? " " : "") << a.ints[i];
    else if (a.type == KV_ATTRSTRING)
      os << a.str;
    else
    {
      char buf[40];
      for (int i = 0; i < a.len; i++)
      {
        std::snprintf(buf, sizeof(buf), "%.17g", a.reals[i]);
        os << (i ? " " : "") << buf;
      }
    }
    os << '\n';
  }
}

// The bodies' shapes together, in order.
TopoDS_Compound compoundOf(const std::vector<Body*>& bodies)
{
  TopoDS_Compound comp;
  BRep_Builder builder;
  builder.MakeCompound(comp);
  for (Body* b : bodies) builder.Add(comp, b->shape);
  return comp;
}

size_t countAttributes(const Object* o)
{
  size_t n = 0;
  for (const Attribute& a : o->attrs)
    if (a.type != KV_ATTRPTR) n++;
  return n;
}

int saveNative(const std::vector<Body*>& bodies, const Object* model, const std::string& name)
{
  std::vector<Target> targets;
  if (model != nullptr) targets.push_back({0, KV_MODEL, 0, model});
  for (size_t b = 0; b < bodies.size(); b++)
  {
    int bi = static_cast<int>(b) + 1;
    targets.push_back({bi, KV_BODY, 0, bodies[b]});
    static const int classes[5] = {KV_NODE, KV_EDGE, KV_LOOP, KV_FACE, KV_SHELL};
    for (int k = 0; k < 5; k++)
      for (size_t i = 0; i < bodies[b]->lists[k].size(); i++)
      {
        const Topo* t = static_cast<const Topo*>(bodies[b]->lists[k][i]);
        int idx = static_cast<int>(i) + 1;
        targets.push_back({bi, classes[k], idx, t});
        if (t->geom != nullptr && (k == 1 || k == 3))
          targets.push_back({bi, k == 1 ? KV_CURVE : KV_SURFACE, idx, t->geom});
      }
  }
  size_t nattr = 0;
  for (const Target& t : targets) nattr += countAttributes(t.obj);

  std::ostringstream brep(std::ios::binary);
  BinTools::Write(compoundOf(bodies), brep, Standard_False, Standard_False, BinTools_FormatVersion_CURRENT);
  std::string blob = brep.str();

  std::ofstream os(name, std::ios::binary);
  if (!os) return KV_WRITERR;
  os << magicLine << " 1\nbodies " << bodies.size() << '\n';
  for (Body* b : bodies) os << b->mtype() << '\n';
  os << "attributes " << nattr << '\n';
  for (const Target& t : targets) writeAttributes(os, t);
  os << "brep " << blob.size() << '\n';
  os.write(blob.data(), static_cast<std::streamsize>(blob.size()));
  os.close();
  return os ? KV_SUCCESS : KV_WRITERR;
}

struct Record
{
  int body, oclass, index;
  Attribute attr;
};

bool readRecord(std::istream& is, Record& r)
{
  size_t nameLen;
  if (!(is >> r.body >> r.oclass >> r.index >> r.attr.type >> r.attr.len >> nameLen)) return false;
  if (is.get() != ' ') return false;
  r.attr.name.resize(nameLen);
  if (!is.read(&r.attr.name[0], static_cast<std::streamsize>(nameLen))) return false;
  if (is.get() != '\n') return false;
  Attribute& a = r.attr;
  if (a.len < 0) return false;
  if (a.type == KV_ATTRSTRING)
  {
    a.str.resize(a.len);
    if (a.len > 0 && !is.read(&a.str[0], a.len)) return false;
  }
  else if (a.type == KV_ATTRINT)
  {
    a.ints.resize(a.len);
    for (int& v : a.ints)
      if (!(is >> v)) return false;
  }
  else if (a.type == KV_ATTRREAL || a.type == KV_ATTRCSYS)
  {
    a.reals.resize(a.len);
    for (double& v : a.reals)
    {
      std::string word;
      if (!(is >> word)) return false;
      char* end = nullptr;
      v = std::strtod(word.c_str(), &end);
      if (end == word.c_str() || *end != '\0') return false;
    }
  }
  else
    return false;
  return is.get() == '\n';
}

int loadNative(Context* ctx, std::istream& is, kvo* model)
{
  std::string word;
  int version;
  size_t nbodies, nattr, nbytes;
  if (!(is >> word >> version) || word != magicLine || version != 1) return KV_NOLOAD;
  if (!(is >> word >> nbodies) || word != "bodies") return KV_NOLOAD;
  std::vector<int> types(nbodies);
  for (int& t : types)
    if (!(is >> t) || t < KV_WIREBODY || t > KV_SOLIDBODY) return KV_NOLOAD;
  if (!(is >> word >> nattr) || word != "attributes") return KV_NOLOAD;
  if (is.get() != '\n') return KV_NOLOAD;
  std::vector<Record> records(nattr);
  for (Record& r : records)
    if (!readRecord(is, r)) return KV_NOLOAD;
  if (!(is >> word >> nbytes) || word != "brep" || is.get() != '\n') return KV_NOLOAD;
  std::string blob(nbytes, '\0');
  if (nbytes > 0 && !is.read(&blob[0], static_cast<std::streamsize>(nbytes))) return KV_NOLOAD;
  std::istringstream brep(blob, std::ios::binary);
  TopoDS_Shape comp;
  BinTools::Read(comp, brep);
  if (comp.IsNull()) return KV_NOLOAD;
  std::vector<TopoDS_Shape> roots;
  for (TopoDS_Iterator it(comp); it.More(); it.Next()) roots.push_back(it.Value());
  if (roots.size() != nbodies) return KV_NOLOAD;

  std::vector<Body*> bodies;
  for (size_t i = 0; i < nbodies; i++) bodies.push_back(makeBody(ctx, roots[i], types[i]));
  Model* m = makeModel(ctx, bodies);
  for (Record& r : records)
  {
    Object* target = nullptr;
    if (r.body == 0 && r.oclass == KV_MODEL)
      target = m;
    else if (r.body >= 1 && r.body <= static_cast<int>(nbodies))
    {
      Body* b = bodies[r.body - 1];
      int k = bodyListIndex(r.oclass == KV_CURVE ? KV_EDGE : r.oclass == KV_SURFACE ? KV_FACE : r.oclass);
      if (r.oclass == KV_BODY)
        target = b;
      else if (k >= 0 && r.index >= 1 && r.index <= static_cast<int>(b->lists[k].size()))
      {
        target = b->lists[k][r.index - 1];
        if (r.oclass == KV_CURVE || r.oclass == KV_SURFACE)
        {
          build(static_cast<Topo*>(target));
          target = static_cast<Topo*>(target)->geom;
        }
      }
    }
    if (target != nullptr) setAttribute(target, r.attr);
  }
  *model = giveToUser(m);
  return KV_SUCCESS;
}

// Keeps the exchange readers and writers quiet while the context's output level is 0.
class QuietMessages
{
public:
  explicit QuietMessages(const Context* ctx)
  {
    if (ctx->outLevel > 0) return;
    const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
    saved_ = messenger->Printers();
    messenger->ChangePrinters().Clear();
    active_ = true;
  }
  ~QuietMessages()
  {
    if (active_) Message::DefaultMessenger()->ChangePrinters() = saved_;
  }
  QuietMessages(const QuietMessages&) = delete;
  QuietMessages& operator=(const QuietMessages&) = delete;

private:
  Message_SequenceOfPrinters saved_;
  bool active_ = false;
};

// Reads a STEP or IGES file and transfers its roots into one shape.
bool readExchange(XSControl_Reader& reader, const char* name, TopoDS_Shape& shape)
{
  if (reader.ReadFile(name) != IFSelect_RetDone) return false;
  reader.TransferRoots();
  shape = reader.OneShape();
  return true;
}

void explode(const TopoDS_Shape& s, std::vector<TopoDS_Shape>& out)
{
  switch (s.ShapeType())
  {
  case TopAbs_COMPOUND:
  case TopAbs_COMPSOLID:
    for (TopoDS_Iterator it(s); it.More(); it.Next()) explode(it.Value(), out);
    break;
  case TopAbs_SOLID:
  case TopAbs_SHELL:
  case TopAbs_FACE:
  case TopAbs_WIRE:
    out.push_back(s);
    break;
  case TopAbs_EDGE:
    out.push_back(BRepBuilderAPI_MakeWire(TopoDS::Edge(s)).Wire());
    break;
  default:
    break;
  }
}

}  // namespace

extern "C" int KV_loadModel(kvo context, int flags, const char* name, kvo* model)
{
  (void)flags;
  if (model == nullptr) return KV_NODATA;
  *model = nullptr;
  int status;
  Context* ctx = contextOf(context, status);
  if (ctx == nullptr) return status;
  if (name == nullptr) return KV_NONAME;
  KV_GUARD_BEGIN
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec)) return KV_NOTFOUND;
  {
    std::ifstream is(name, std::ios::binary);
    if (!is) return KV_NOLOAD;
    char head[sizeof(magicLine) - 1] = {0};
    is.read(head, sizeof(head));
    if (is && std::string(head, sizeof(head)) == magicLine)
    {
      is.seekg(0);
      return loadNative(ctx, is, model);
    }
  }
  std::string ext = extensionOf(name);
  QuietMessages quiet(ctx);
  TopoDS_Shape shape;
  const char* kind = nullptr;
  bool read = false;
  if (ext == ".step" || ext == ".stp")
  {
    STEPControl_Reader reader;
    kind = "STEP";
    read = readExchange(reader, name, shape);
  }
  else if (ext == ".iges" || ext == ".igs")
  {
    IGESControl_Reader reader;
    kind = "IGES";
    read = readExchange(reader, name, shape);
  }
  else if (ext == ".brep")
  {
    kind = "BREP";
    read = BRepTools::Read(shape, name, BRep_Builder());
  }
  else
  {
    report(ctx, " Kelvane: unknown model file type %s", name);
    return KV_NOLOAD;
  }
  if (!read)
  {
    report(ctx, " Kelvane: cannot read %s file %s", kind, name);
    return KV_NOLOAD;
  }
  if (shape.IsNull()) return KV_NOLOAD;
  std::vector<TopoDS_Shape> roots;
  explode(shape, roots);
  std::vector<Body*> bodies;
  for (const TopoDS_Shape& r : roots) bodies.push_back(makeBody(ctx, r, bodyTypeOf(r)));
  *model = giveToUser(makeModel(ctx, bodies));
  return KV_SUCCESS;
  KV_GUARD_END(KV_NOLOAD)
}

extern "C" int KV_saveModel(kvo object, const char* name)
{
  KV_GUARD_BEGIN
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (name == nullptr) return KV_NONAME;
  std::vector<Body*> bodies;
  if (!bodiesOf(obj, bodies)) return KV_NOTMODEL;
  const Object* model = obj->oclass() == KV_MODEL ? obj : nullptr;
  std::error_code ec;
  if (std::filesystem::exists(name, ec)) return KV_EXISTS;
  std::string ext = extensionOf(name);
  if (ext == ".kvm") return saveNative(bodies, model, name);
  QuietMessages quiet(obj->ctx);
  if (ext == ".step" || ext == ".stp")
  {
    STEPControl_Writer writer;
    for (Body* b : bodies)
      if (writer.Transfer(b->shape, STEPControl_AsIs) != IFSelect_RetDone) return KV_WRITERR;
    return writer.Write(name) == IFSelect_RetDone ? KV_SUCCESS : KV_WRITERR;
  }
  if (ext == ".iges" || ext == ".igs")
  {
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", 1);
    for (Body* b : bodies)
      if (!writer.AddShape(b->shape)) return KV_WRITERR;
    writer.ComputeModel();
    return writer.Write(name) ? KV_SUCCESS : KV_WRITERR;
  }
  if (ext == ".brep") return BRepTools::Write(compoundOf(bodies), name) ? KV_SUCCESS : KV_WRITERR;
  return KV_WRITERR;
  KV_GUARD_END(KV_WRITERR)
}
