// The pure routines shared by the exchange library and the command, each
// concern in a header of its own; this is the one include that gathers them.
// Nothing here keeps state or touches the system, except the locale's
// separators (LocaleNumbers.h), asked of the platform once.
#pragma once

#include "LocaleNumbers.h"
#include "NumberText.h"
#include "PlaneGeometry.h"
#include "RgbColour.h"
#include "Rounding.h"
#include "TextCells.h"
