#pragma once
// The record of one edit of a subdivision surface is the figure's compound
// record: after its children run the figure's subdivision is rebuilt, so the
// cache matches the restored mesh.

#include "subdivision/QxSDivSurfaceCompoundUndoRecord.h"

using QxSDivSurfaceEditUndoRecord = QxSDivSurfaceCompoundUndoRecord;
