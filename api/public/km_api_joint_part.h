/* KalvenModeller extension interface: joint figures, joints, part figures and parts.
 * Included by km_api.h; include that header, not this one. */
#ifndef KM_API_JOINT_PART_H
#define KM_API_JOINT_PART_H

#ifndef KM_API_H
#error "include km_api.h"
#endif

/* ---- model: joints, parts and part figures ---- */

/* A new unregistered group handle owning a move joint (kind 1) with an empty name. */
KM_API km_handle km_model_makeJoint(void) KM_NOEXCEPT;
KM_API int32_t km_model_getPartCount(void) KM_NOEXCEPT;
KM_API km_handle km_model_getPart(uint32_t index) KM_NOEXCEPT;
/* A new unregistered part handle owning an empty part (no name, no figures). */
KM_API km_handle km_model_makePart(void) KM_NOEXCEPT;
KM_API km_bool km_model_addPart(km_handle part) KM_NOEXCEPT;
/* Removes the part and every part figure placing it, in the scene and in other parts. */
KM_API km_bool km_model_erasePart(uint32_t index) KM_NOEXCEPT;
/* A new unregistered figure handle owning a part figure that places no part. */
KM_API km_handle km_model_makePartFigure(void) KM_NOEXCEPT;

/* ---- group: kind, backup, extra data ---- */

/* Kinds 0..6; refused for a node with member figures or children. Kind 0 deletes
 * the joint figure. */
KM_API km_bool km_group_setType(km_handle group, int32_t type) KM_NOEXCEPT;
/* Appends the node's attributes to the open undo command (registered handles only). */
KM_API km_bool km_group_backupForCommand(km_handle group) KM_NOEXCEPT;
KM_API km_bool km_group_setExtraData(km_handle group, const char16_t* name, const void* data,
                                     int32_t size) KM_NOEXCEPT;
KM_API int32_t km_group_getExtraDataSize(km_handle group, const char16_t* name) KM_NOEXCEPT;
KM_API km_bool km_group_getExtraData(km_handle group, const char16_t* name,
                                     void* buffer) KM_NOEXCEPT;
/* capacity in bytes */
KM_API km_bool km_group_getExtraData_n(km_handle group, const char16_t* name, void* buffer,
                                       uint32_t capacity) KM_NOEXCEPT;

/* ---- controlPoint ---- */

KM_API km_bool km_controlPoint_isSelected(km_handle point) KM_NOEXCEPT;

/* ---- jointFigure ---- */

KM_API km_handle km_jointFigure_getJoint(km_handle figure) KM_NOEXCEPT;

/* ---- joint (group handles of joint nodes) ---- */

KM_API km_handle km_joint_getJointFigure(km_handle joint) KM_NOEXCEPT;
KM_API void km_joint_getPosition(km_handle joint, double* px, double* py, double* pz, double* ax,
                                 double* ay, double* az, double* rx, double* ry,
                                 double* rz) KM_NOEXCEPT;
KM_API km_bool km_joint_setPosition(km_handle joint, double px, double py, double pz, double ax,
                                    double ay, double az, double rx, double ry,
                                    double rz) KM_NOEXCEPT;
KM_API km_bool km_joint_isBone(km_handle joint) KM_NOEXCEPT;
KM_API km_bool km_joint_setBone(km_handle joint, km_bool bone) KM_NOEXCEPT;
KM_API int32_t km_joint_getParameterCount(km_handle joint) KM_NOEXCEPT;
KM_API void km_joint_getParameters(km_handle joint, double* values) KM_NOEXCEPT;
/* capacity in doubles */
KM_API km_bool km_joint_getParameters_n(km_handle joint, double* values,
                                        uint32_t capacity) KM_NOEXCEPT;
/* Poses the joint; recorded into the open undo command. */
KM_API km_bool km_joint_setParameters(km_handle joint, const double* values) KM_NOEXCEPT;
KM_API km_bool km_joint_setParameters_n(km_handle joint, const double* values,
                                        uint32_t count) KM_NOEXCEPT;
KM_API km_bool km_joint_isParameterRangeEnabled(km_handle joint) KM_NOEXCEPT;
KM_API void km_joint_enableParameterRange(km_handle joint, km_bool enable) KM_NOEXCEPT;
KM_API km_bool km_joint_getParameterRange(km_handle joint, double* lower, double* upper,
                                          int32_t index) KM_NOEXCEPT;
KM_API km_bool km_joint_setParameterRange(km_handle joint, double lower, double upper,
                                          int32_t index) KM_NOEXCEPT;
/* Move-along-path joints: a new unregistered curve figure with a copy of the path. */
KM_API km_handle km_joint_getPath(km_handle joint) KM_NOEXCEPT;
KM_API km_bool km_joint_setPath(km_handle joint, km_handle curve) KM_NOEXCEPT;
KM_API km_handle km_joint_getParameterAnimationCurve(km_handle joint, int32_t index) KM_NOEXCEPT;
/* curve null resets the parameter's curve. */
KM_API km_bool km_joint_setParameterAnimationCurve(km_handle joint, km_handle curve,
                                                   int32_t index) KM_NOEXCEPT;
KM_API km_bool km_joint_getControlPointAnimationPath(km_handle joint, km_handle figure,
                                                     uint32_t index, km_handle* path) KM_NOEXCEPT;
KM_API km_bool km_joint_setControlPointAnimationPath(km_handle joint, km_handle figure,
                                                     uint32_t index, km_handle path) KM_NOEXCEPT;
KM_API int32_t km_joint_getControlPointBoneDataNum(km_handle joint, km_handle figure,
                                                   uint32_t index) KM_NOEXCEPT;
KM_API void km_joint_getControlPointBoneData(km_handle joint, km_handle figure, uint32_t index,
                                             km_handle* joints, double* weights) KM_NOEXCEPT;
/* capacity in elements of each array */
KM_API km_bool km_joint_getControlPointBoneData_n(km_handle joint, km_handle figure,
                                                  uint32_t index, km_handle* joints,
                                                  double* weights, uint32_t capacity) KM_NOEXCEPT;
KM_API km_bool km_joint_setControlPointBoneData(km_handle joint, km_handle figure, uint32_t index,
                                                const km_handle* joints, const double* weights,
                                                uint32_t count) KM_NOEXCEPT;

/* ---- partFigure ---- */

KM_API km_handle km_partFigure_getReferencePart(km_handle figure) KM_NOEXCEPT;
/* Refused for a part that would come to place itself. */
KM_API km_bool km_partFigure_setReferencePart(km_handle figure, km_handle part) KM_NOEXCEPT;
KM_API void km_partFigure_getOrigin(km_handle figure, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_partFigure_setOrigin(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
/* Degrees. */
KM_API void km_partFigure_getAngle(km_handle figure, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_partFigure_setAngle(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_partFigure_getExpansion(km_handle figure, double* x, double* y,
                                       double* z) KM_NOEXCEPT;
KM_API km_bool km_partFigure_setExpansion(km_handle figure, double x, double y,
                                          double z) KM_NOEXCEPT;
KM_API int32_t km_partFigure_getDrawType(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_partFigure_setDrawType(km_handle figure, int32_t type) KM_NOEXCEPT;

/* ---- part ---- */

/* Appends the part's name to the open undo command. */
KM_API km_bool km_part_backupForCommand(km_handle part) KM_NOEXCEPT;
KM_API const char16_t* km_part_getName(km_handle part) KM_NOEXCEPT;
KM_API km_bool km_part_setName(km_handle part, const char16_t* name) KM_NOEXCEPT;
KM_API int32_t km_part_getFigureCount(km_handle part) KM_NOEXCEPT;
KM_API km_handle km_part_getFigure(km_handle part, uint32_t index) KM_NOEXCEPT;
/* Hands an unregistered figure to a registered part. */
KM_API km_bool km_part_addFigure(km_handle part, km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_part_removeFigure(km_handle part, uint32_t index) KM_NOEXCEPT;
KM_API km_bool km_part_setExtraData(km_handle part, const char16_t* name, const void* data,
                                    int32_t size) KM_NOEXCEPT;
KM_API int32_t km_part_getExtraDataSize(km_handle part, const char16_t* name) KM_NOEXCEPT;
KM_API km_bool km_part_getExtraData(km_handle part, const char16_t* name,
                                    void* buffer) KM_NOEXCEPT;
/* capacity in bytes */
KM_API km_bool km_part_getExtraData_n(km_handle part, const char16_t* name, void* buffer,
                                      uint32_t capacity) KM_NOEXCEPT;

#endif /* KM_API_JOINT_PART_H */
