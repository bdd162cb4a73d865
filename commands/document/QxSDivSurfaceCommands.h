#pragma once
// The commands of the menu "細分割曲面(&D)" that convert, refine, connect,
// merge, detach and complete subdivision surfaces (type 15), each one
// history entry. Surfaces bound to a bone are left out; when none is left
// each command shows its own message and changes nothing.

class CMy3DViewDoc;

// 33169 "三角形メッシュ作成(&M)": after "細分割曲面から三角形メッシュ作成"
// (404), every selected surface is replaced by a triangle mesh made from its
// subdivided shape or from its control mesh. One figure-list record per new
// mesh. Entry "細分割曲面から三角形メッシュ作成".
void onMakeMeshFromSDivSurface(CMy3DViewDoc& document);
// 33176 "細分割(&U)": one refinement step of every selected surface's
// control mesh in place; the face selection is cleared. Entry "細分割".
void onSubdivideSDivSurface(CMy3DViewDoc& document);
// 33177 "連結(&C)": joins the two separated regions of selected faces of each
// partly selected surface. Entry "連結".
void onConnectSDivSurfaceParts(CMy3DViewDoc& document);
// 33178 "1つにまとめる(&1)": one new surface holding the control meshes of
// every selected surface, coinciding border edges joined. It takes the first
// surface's attributes; its group only while no later surface has one, its
// material only while every later surface has the same. Entry
// "1つにまとめる".
void onMergeSDivSurfaces(CMy3DViewDoc& document);
// 33182 "切り離し(&E)": the selected faces of each partly selected surface
// become a surface of their own (selected). Entry "切り離し".
void onDetachSDivSurfaceParts(CMy3DViewDoc& document);
// 33691 "反転形状の実体化(&N)": the mirror image of every selected surface
// with mirroring on joins its control mesh; mirroring goes off. Entry
// "鏡面反転形状の実体化".
void onRealiseSDivMirrorShape(CMy3DViewDoc& document);
