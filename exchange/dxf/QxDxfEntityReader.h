#pragma once
// The DXF entity dispatcher: reads one entity whose name line has just been
// read and appends its figures to `out`. Unknown entities are skipped up to
// the next code 0; those that carry geometry are counted in the batch's
// skipped elements under their name. True at the end of the file.

#include "exchange/dxf/QxDxfReadState.h"

#include <string_view>

bool readDxfEntity(QxDxfReadState& state, QxDxfFigureList& out, std::string_view name);
