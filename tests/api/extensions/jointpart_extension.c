/* A command extension for the tests of the joint and part exports, in C
 * against km_api.h alone. Its command first gives every joint, part and
 * part-figure export null, released, forged and wrong-kind handles, indices
 * at the count, at -1 and at 0xFFFFFFFF, short capacities and part cycles,
 * counting the calls that did not fail; then, inside one undo command, it
 * adds a posed joint and a part with a point, placed by a part figure. */
#include "api/public/km_api.h"
#include "tests/api/extensions/extension_log.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static void jointPartLog(const char* text, long value) { extensionLogLine("jointpart", text, value); }

void kmc_getVersion(int32_t* major, int32_t* minor) {
    *major = 1;
    *minor = 0;
}

const char16_t* kmc_getName(void) { return u"関節とパーツ"; }

static long jointPartSuccesses = 0;
/* Comparing with 0 makes each call add at most one, so a count of 6 returned for a bad handle
   still adds 1, not 6. */
#define JOINT_PART_HOSTILE(call) (jointPartSuccesses += ((call) != 0))

/* Works in three stages: bad handles through the exports, then bad indices and capacities on a
   usable joint and part, then a part that would contain itself. Calls meant to succeed as setup
   stay outside the macro. */
static void jointPartHostile(void) {
    km_handle point = km_model_makePoint();
    km_handle released = km_model_makeJoint();
    km_object_decrementRefCount(released);
    /* An integer cast to a handle, which no export handed out. */
    km_handle forged = (km_handle)(uintptr_t)0x0000000900000005u;
    km_handle plain = km_model_makeGroup();
    /* The order matters to the cleanup loop, which skips positions 1 and 2. The point and the
       group are live objects that serve as wrong kinds. */
    km_handle bad[5] = {NULL, released, forged, point, plain};
    /* Shared by the getters as their output for reals; any other value after the loop means that
       one of them wrote despite a bad handle. */
    double d = -1;
    double values[6] = {0, 0, 0, 0, 0, 0};
    km_handle out = NULL;
    km_handle joints[2] = {NULL, NULL};
    uint8_t bytes[4] = {0};
    for (int k = 0; k < 5; ++k) {
        km_handle h = bad[k];
        JOINT_PART_HOSTILE(km_joint_getJointFigure(h) != NULL);
        JOINT_PART_HOSTILE(km_joint_setPosition(h, 0, 0, 0, 0, 0, 1, 1, 0, 0));
        JOINT_PART_HOSTILE(km_joint_isBone(h));
        JOINT_PART_HOSTILE(km_joint_setBone(h, 1));
        JOINT_PART_HOSTILE(km_joint_getParameterCount(h));
        JOINT_PART_HOSTILE(km_joint_getParameters_n(h, values, 6));
        JOINT_PART_HOSTILE(km_joint_setParameters(h, values));
        JOINT_PART_HOSTILE(km_joint_getParameterRange(h, &d, &d, 0));
        JOINT_PART_HOSTILE(km_joint_setParameterRange(h, 0, 1, 0));
        JOINT_PART_HOSTILE(km_joint_getPath(h) != NULL);
        JOINT_PART_HOSTILE(km_joint_setPath(h, point));
        JOINT_PART_HOSTILE(km_joint_getParameterAnimationCurve(h, 0) != NULL);
        JOINT_PART_HOSTILE(km_joint_setParameterAnimationCurve(h, point, 0));
        JOINT_PART_HOSTILE(km_joint_getControlPointAnimationPath(h, point, 0, &out));
        JOINT_PART_HOSTILE(km_joint_getControlPointBoneDataNum(h, point, 0));
        JOINT_PART_HOSTILE(km_joint_getControlPointBoneData_n(h, point, 0, joints, values, 2));
        JOINT_PART_HOSTILE(km_joint_setControlPointBoneData(h, point, 0, joints, values, 1));
        JOINT_PART_HOSTILE(km_jointFigure_getJoint(h) != NULL);
        JOINT_PART_HOSTILE(km_group_backupForCommand(h));
        JOINT_PART_HOSTILE(km_partFigure_getReferencePart(h) != NULL);
        JOINT_PART_HOSTILE(km_partFigure_setReferencePart(h, h));
        JOINT_PART_HOSTILE(km_partFigure_setExpansion(h, 1, 1, 1));
        JOINT_PART_HOSTILE(km_partFigure_setDrawType(h, 1));
        JOINT_PART_HOSTILE(km_part_backupForCommand(h));
        JOINT_PART_HOSTILE(km_part_getName(h) != NULL);
        JOINT_PART_HOSTILE(km_part_setName(h, u"x"));
        JOINT_PART_HOSTILE(km_part_getFigureCount(h));
        JOINT_PART_HOSTILE(km_part_getFigure(h, 0) != NULL);
        JOINT_PART_HOSTILE(km_part_removeFigure(h, 0));
        JOINT_PART_HOSTILE(km_part_setExtraData(h, u"x", bytes, 4));
        JOINT_PART_HOSTILE(km_part_getExtraData_n(h, u"x", bytes, 4));
        JOINT_PART_HOSTILE(km_model_addPart(h));
        /* These calls are not counted; what the getters wrongly write to d or joints is caught by
           the two checks after the loop. */
        km_joint_getPosition(h, &d, &d, &d, &d, &d, &d, &d, &d, &d);
        km_joint_getParameters(h, values);
        km_joint_enableParameterRange(h, 1);
        km_joint_getControlPointBoneData(h, point, 0, joints, values);
        km_partFigure_getOrigin(h, &d, &d, &d);
        km_partFigure_setAngle(h, 1, 2, 3);
    }
    JOINT_PART_HOSTILE(d != -1);
    JOINT_PART_HOSTILE(joints[0] != NULL);
    JOINT_PART_HOSTILE(km_group_setType(plain, 7));
    JOINT_PART_HOSTILE(km_group_setType(plain, -1));
    JOINT_PART_HOSTILE(km_group_getExtraData_n(plain, u"x", bytes, 0));
    /* The largest 32-bit index, also what -1 becomes when converted to unsigned. */
    JOINT_PART_HOSTILE(km_model_getPart(0xFFFFFFFFu) != NULL);
    JOINT_PART_HOSTILE(km_model_erasePart(0xFFFFFFFFu));

    /* Indices at the count, -1 and 0xFFFFFFFF on a usable joint and part. */
    km_handle joint = km_model_makeJoint();
    /* A new joint has one parameter, so index 0 is valid and index 1 is the first one past the
       end. */
    JOINT_PART_HOSTILE(km_joint_setParameterRange(joint, 0, 1, 1));
    JOINT_PART_HOSTILE(km_joint_setParameterRange(joint, 0, 1, -1));
    JOINT_PART_HOSTILE(km_joint_getParameterAnimationCurve(joint, -1) != NULL);
    /* Room for 0 values is less than the one parameter needs, so the call must be refused. */
    JOINT_PART_HOSTILE(km_joint_setParameters_n(joint, values, 0));
    JOINT_PART_HOSTILE(km_joint_getParameters_n(joint, values, 0));
    km_handle part = km_model_makePart();
    km_model_addPart(part);
    JOINT_PART_HOSTILE(km_part_getFigure(part, 0xFFFFFFFFu) != NULL);
    /* The part is still empty, so even index 0 is past the end. */
    JOINT_PART_HOSTILE(km_part_removeFigure(part, 0));
    /* A part placing itself. */
    km_handle self = km_model_makePartFigure();
    km_partFigure_setReferencePart(self, part);
    /* The figure already places this part, so adding it to the same part would close a cycle. */
    JOINT_PART_HOSTILE(km_part_addFigure(part, self));
    /* Takes the test part out again by position, which relies on the model holding no parts before
       this command. The handle stays held until its release below. */
    km_model_erasePart(0);
    /* Position 1 was released earlier and position 2 was never a real reference, so neither may be
       released here. */
    for (int k = 0; k < 5; ++k)
        if (k != 1 && k != 2)
            km_object_decrementRefCount(bad[k]);
    km_object_decrementRefCount(joint);
    km_object_decrementRefCount(part);
    km_object_decrementRefCount(self);
    jointPartLog("hostileSuccesses", jointPartSuccesses);
}

/* The flag starts at 1 and each &= keeps it only if the step returned 1; a single 0 clears it for
   good. There is no early return, so the undo command, the drawing lock and the handles are closed
   off even after a failed step. */
static void jointPartBuild(void) {
    long built = 1;
    /* Drawing stays locked until the undo command has ended, so the half-built scene is not drawn. */
    km_viewManager_lockDrawing();
    built &= km_model_beginUndoCommand(u"関節とパーツ");
    km_handle joint = km_model_makeJoint();
    built &= km_group_setType(joint, 2);
    built &= km_model_addGroup(joint);
    built &= km_joint_setPosition(joint, 0, 0, 0, 0, 0, 1, 1, 0, 0);
    const double angle = 0.5;
    /* No count is passed, so the array must hold as many values as the joint has parameters; for a
       new joint that is one. */
    built &= km_joint_setParameters(joint, &angle);
    km_handle part = km_model_makePart();
    built &= km_part_setName(part, u"部品");
    built &= km_model_addPart(part);
    km_handle point = km_model_makePoint();
    /* The point goes into the part and not directly into the model, so it is the placing figure
       that brings it into the scene. */
    built &= km_part_addFigure(part, point);
    km_handle placing = km_model_makePartFigure();
    /* The part is chosen before the figure joins the model, so the model never receives a figure
       that places nothing. */
    built &= km_partFigure_setReferencePart(placing, part);
    built &= km_partFigure_setExpansion(placing, 2, 2, 2);
    built &= km_model_addFigure(placing);
    built &= km_model_endUndoCommand();
    km_viewManager_unlockDrawing();
    km_object_decrementRefCount(joint);
    km_object_decrementRefCount(part);
    km_object_decrementRefCount(point);
    km_object_decrementRefCount(placing);
    jointPartLog("built", built);
}

/* The hostile calls come first, so the part they add and erase stays outside the undo command that
   jointPartBuild opens. */
void kmc_execute(void) {
    jointPartHostile();
    jointPartBuild();
}
