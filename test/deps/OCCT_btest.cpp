// OpenCASCADE links: a unit box has volume 1.
#include <gtest/gtest.h>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>

TEST(Deps, OpenCascadeUnitBox)
{
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1.0, 1.0, 1.0).Shape();
  GProp_GProps props;
  BRepGProp::VolumeProperties(box, props);
  EXPECT_NEAR(props.Mass(), 1.0, 1e-12);
}
